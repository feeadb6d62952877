// The swipe-to-delete row: how far a drag or a trackpad swipe must go, the red field behind it,
// sliding back, collapsing, and the keys.

#include "app/widgets/kit/swipe_to_delete_row.h"
#include "tests/app/widgets/kit/kit_fixture.h"

#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Each test gets a 400 by 60 row whose content is a fixed-height label, shown and laid out before
// the test begins.
class SwipeRowTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        auto *content = new QLabel("A row");
        content->setFixedHeight(60);
        row = new SwipeToDeleteRow(content, window);
        row->setGeometry(0, 0, 400, 60);
        row->show();
        drainEvents();
    }

    // A mouse drag from x = 360 by `dx` (negative: towards the start), one move per 10 pixels,
    // `msPerMove` apart by the events' own clock.
    void drag(double dx, quint64 msPerMove = 20)
    {
        // Timestamps start at 1000 and rise by msPerMove for each move; time is captured by
        // reference, so each event carries the current value on which the row can judge speed.
        quint64 time = 1000;
        auto send = [this, &time](QEvent::Type type, QPointF pos) {
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, pos, row->mapTo(window, pos.toPoint()), row->mapToGlobal(pos), button, held,
                              Qt::NoModifier);
            event.setTimestamp(time);
            QCoreApplication::sendEvent(row, &event);
        };
        const QPointF from(360, 30);
        send(QEvent::MouseButtonPress, from);
        // At least one move: -130 gives 13 moves of 10 pixels, -80 gives 8.
        const int steps = qMax(1, qAbs(int(dx)) / 10);
        for (int i = 1; i <= steps; ++i) {
            time += msPerMove;
            send(QEvent::MouseMove, from + QPointF(dx * i / steps, 0));
        }
        send(QEvent::MouseButtonRelease, from + QPointF(dx, 0));
    }

    void wheel(QPoint delta, Qt::ScrollPhase phase, bool *accepted = nullptr)
    {
        // Pixel and angle deltas get the same value, at the row's middle, with the given phase.
        QWheelEvent event(QPointF(200, 30), row->mapToGlobal(QPointF(200, 30)), delta, delta, Qt::NoButton,
                          Qt::NoModifier, phase, false);
        QCoreApplication::sendEvent(row, &event);
        if (accepted)
            *accepted = event.isAccepted();
    }

    SwipeToDeleteRow *row = nullptr;
};

} // namespace

TEST_F(SwipeRowTest, OnlyAFarOrFastSwipeTowardsTheStartGoesThrough)
{
    QSignalSpy swiped(row, &SwipeToDeleteRow::swiped);
    // With the row 400 wide, 130 pixels is 32.5 % and 170 is 42.5 %, on either side of the 40 %
    // threshold; the flick is short but fast.
    const struct {
        const char *name;
        double dx;
        quint64 msPerMove;
        bool through;
    } rows[] = {
        {"a third of the way, slowly", -130, 40, false},
        {"past 40 %, slowly", -170, 40, true},
        {"towards the end", 200, 20, false},
        {"a quick flick", -80, 5, true}, // 10 px per 5 ms: 2,000 px/s
    };
    for (const auto &c : rows) {
        SCOPED_TRACE(c.name);
        // reset puts the row back unswiped before each case, and the wait is for either the swipe
        // to complete or the slide back to reach zero.
        row->reset();
        swiped.clear();
        drag(c.dx, c.msPerMove);
        ASSERT_TRUE(waitUntil([&] { return c.through ? row->isSwiped() : row->dragExtent() == 0; }));
        EXPECT_EQ(swiped.count(), c.through ? 1 : 0);
    }

    // Swiped: the red field with the bin lies behind.
    const QImage shown = row->grab().toImage();
    // The image is taken after the last case, which swiped; the top-middle pixel shows the field's
    // colour.
    EXPECT_EQ(shown.pixelColor(200, 5), QColor(0xD3, 0x2F, 0x2F));
    int white = 0;
    // This is a 24 by 24 box from x 360 to 383 and y 18 to 41, centred on the 60-high row and
    // ending 16 pixels before its end edge; more than 20 white pixels there show the bin.
    for (int x = 400 - 16 - 24; x < 400 - 16; ++x) {
        for (int y = 18; y < 42; ++y)
            white += shown.pixelColor(x, y) == QColor(Qt::white);
    }
    EXPECT_GT(white, 20) << "the bin, 16 from the end";

    row->slideBack();
    ASSERT_TRUE(waitUntil([this] { return row->dragExtent() == 0; }));
    EXPECT_FALSE(row->isSwiped());
}

TEST_F(SwipeRowTest, ASidewaysTrackpadSwipeWorksAndAnUpwardOneScrolls)
{
    QSignalSpy swiped(row, &SwipeToDeleteRow::swiped);
    bool accepted = true;
    // A vertical wheel step is left unaccepted, so an enclosing scroll area can use it.
    wheel({0, -120}, Qt::NoScrollPhase, &accepted);
    EXPECT_FALSE(accepted) << "left to the list around it";

    // Two 60-pixel steps make 120 of 400, an extent of 0.3, short of the threshold, so the end
    // slides it back.
    wheel({-60, 0}, Qt::ScrollBegin);
    wheel({-60, 0}, Qt::ScrollUpdate);
    EXPECT_DOUBLE_EQ(row->dragExtent(), 0.3);
    wheel({0, 0}, Qt::ScrollEnd);
    ASSERT_TRUE(waitUntil([this] { return row->dragExtent() == 0; })) << "not far enough";

    // 120 plus 80 is 200, half the width and past the threshold, so the end completes the swipe.
    wheel({-120, 0}, Qt::ScrollBegin);
    wheel({-80, 0}, Qt::ScrollUpdate);
    wheel({0, 0}, Qt::ScrollEnd);
    ASSERT_TRUE(waitUntil([this] { return row->isSwiped(); }));
    EXPECT_EQ(swiped.count(), 1);

    // A trackpad without phases ends its swipe after a pause.
    row->reset();
    // With no phases there is no ScrollEnd, so the row itself must end the swipe; two 100-pixel
    // steps, half the width, go through.
    wheel({-100, 0}, Qt::NoScrollPhase);
    wheel({-100, 0}, Qt::NoScrollPhase);
    ASSERT_TRUE(waitUntil([this] { return row->isSwiped(); }));
}

TEST_F(SwipeRowTest, ClicksAndKeysAndCollapsing)
{
    QSignalSpy activated(row, &SwipeToDeleteRow::activated);
    QSignalSpy deleteRequested(row, &SwipeToDeleteRow::deleteRequested);
    QSignalSpy collapsed(row, &SwipeToDeleteRow::collapsed);

    // A click, Return and Space each count as activation, three in all, while Delete asks for
    // deletion.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(100, 30));
    EXPECT_EQ(activated.count(), 1);
    row->setFocus(Qt::TabFocusReason);
    QTest::keyClick(row, Qt::Key_Return);
    QTest::keyClick(row, Qt::Key_Space);
    EXPECT_EQ(activated.count(), 3);
    QTest::keyClick(row, Qt::Key_Delete);
    EXPECT_EQ(deleteRequested.count(), 1);

    // isCollapsing holds until collapsed fires, after which heightForWidth reports 0; reset
    // restores the full 60.
    EXPECT_EQ(row->heightForWidth(400), 60);
    row->collapse();
    EXPECT_TRUE(row->isCollapsing());
    ASSERT_TRUE(waitUntil([&] { return collapsed.count() == 1; }));
    EXPECT_EQ(row->heightForWidth(400), 0);
    EXPECT_FALSE(row->isCollapsing());

    row->reset();
    EXPECT_EQ(row->heightForWidth(400), 60);
}
