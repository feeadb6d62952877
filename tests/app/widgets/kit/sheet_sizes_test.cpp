// A sheet sized by dragging: it starts at its share of the window, follows the drag between its
// least and most height without snapping, and closes when let go at its least.

#include "app/widgets/kit/overlay_host.h"
#include "tests/app/widgets/kit/kit_fixture.h"

#include <QFrame>
#include <QMouseEvent>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Drives a scroll-controlled sheet with mouse events sent straight to its panel, which is found by
// object name.
class SheetSizesTest : public KitTest {
protected:
    // A drag with the mouse on the sheet, in the window's coordinates.
    void drag(QPoint from, QPoint to)
    {
        QFrame *target = panel();
        // Each event carries the panel-local position, the window position and the global one;
        // moves hold the left button and the release holds none.
        auto send = [this, target](QEvent::Type type, QPoint at) {
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            const QPointF global = window->mapToGlobal(QPointF(at));
            QMouseEvent event(type, target->mapFromGlobal(global), QPointF(at), global, button, held, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &event);
        };
        send(QEvent::MouseButtonPress, from);
        send(QEvent::MouseMove, (from + to) / 2);
        send(QEvent::MouseMove, to);
        send(QEvent::MouseButtonRelease, to);
        drainEvents();
    }
    QFrame *panel() const { return find<QFrame>("modal-sheet-panel"); }
    int top() const { return panel()->geometry().top(); }
};

} // namespace

TEST_F(SheetSizesTest, FollowsTheDragBetweenItsLimitsAndClosesAtTheLeast)
{
    SheetOptions options;
    options.scrollControlled = true;
    // These are the start, least and most shares of the window height; the expected 420 and 570
    // are 0.7 and 0.95 of the 600-pixel height these checks assume.
    options.sizes = SheetSizes{0.7, 0.25, 0.95};
    Pending<int> pending;
    capture(OverlayHost::of(window)->showSheet<int>(new QWidget, options), &pending);
    ModalOverlay *sheet = OverlayHost::of(window)->topModal();
    ASSERT_TRUE(sheet);
    EXPECT_DOUBLE_EQ(sheet->sheetExtent(), 0.7);
    EXPECT_EQ(panel()->height(), 420);

    // Dragging up 300 from 420 would ask for 720 pixels, so the sheet is held at the most, 570.
    drag({400, top() + 10}, {400, top() + 10 - 300});
    EXPECT_DOUBLE_EQ(sheet->sheetExtent(), 0.95) << "no higher than the most";
    EXPECT_EQ(panel()->height(), 570);

    // Down 270 from 570 leaves 300, half of 600, and with no snapping it stays there.
    drag({400, top() + 10}, {400, top() + 10 + 270});
    EXPECT_NEAR(sheet->sheetExtent(), 0.5, 0.01) << "it stays where it is let go";
    EXPECT_FALSE(pending.done());

    window->resize(800, 400);
    drainEvents();
    EXPECT_EQ(panel()->height(), qRound(400 * sheet->sheetExtent())) << "a share of the window";

    // At 400 high the half share is 200 pixels; down 120 would leave 80, below the least of 100,
    // so letting go closes it with no answer.
    drag({400, top() + 10}, {400, top() + 10 + 120});
    ASSERT_TRUE(pending.done()) << "let go at the least height, it closes";
    EXPECT_FALSE(pending.result->has_value());
}
