// The virtual list: rows made only near the view and reused, widgets that stay with their
// keys, heights measured as rows change, and the keyboard walking down the rows.

#include "app/widgets/kit/virtual_list.h"
#include "tests/app/widgets/kit/kit_fixture.h"

#include <QHash>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// A row as tall as its key's height in `heights`; it shows its key.
class ListTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        VirtualList::Delegate delegate;
        delegate.create = [](int) {
            auto *label = new QLabel;
            label->setFocusPolicy(Qt::TabFocus);
            return label;
        };
        delegate.bind = [this](QWidget *row, int index) {
            const QString key = list->rows()[index].key;
            auto *label = static_cast<QLabel *>(row);
            label->setText(key);
            label->setObjectName(key);
            label->setFixedHeight(heights.value(key, 40));
            ++binds[key];
        };
        list = new VirtualList(delegate, window);
        (new QVBoxLayout(window))->addWidget(list);
        window->layout()->setContentsMargins(0, 0, 0, 0);
        window->resize(400, 600);
        drainEvents();
    }

    void setCount(int count, const QSet<QString> &changed = {})
    {
        QList<VirtualList::Row> rows;
        for (int i = 0; i < count; ++i)
            rows.append({QStringLiteral("row-%1").arg(i), 0});
        list->setRows(rows, changed);
        drainEvents();
    }

    int topOf(const QString &key) const { return list->widgetFor(key)->geometry().top(); }

    VirtualList *list = nullptr;
    QHash<QString, int> heights;
    QHash<QString, int> binds;
};

} // namespace

TEST_F(ListTest, MakesRowsOnlyNearTheViewAndReusesThem)
{
    setCount(10000);
    const int made = list->widgetsMade();
    // The view is 600 high with half a view above and below: about 30 rows of 40.
    EXPECT_LE(made, 35);
    EXPECT_GE(made, 15);
    EXPECT_EQ(list->contentHeight(), 400000);

    list->verticalScrollBar()->setValue(200000);
    drainEvents();
    EXPECT_LE(list->widgetsMade(), made + 16) << "rows that left the view are reused";
    for (QWidget *row : list->shownWidgets()) {
        const int index = list->indexOf(row->objectName());
        EXPECT_EQ(static_cast<QLabel *>(row)->text(), "row-" + QString::number(index)) << "bound to its own row";
        EXPECT_EQ(row->geometry().top(), index * 40 - 200000);
    }
    ASSERT_TRUE(list->widgetFor("row-5000"));
    EXPECT_EQ(topOf("row-5000"), 0);
    EXPECT_FALSE(list->widgetFor("row-0"));
}

TEST_F(ListTest, RowsKeepTheirWidgetsAndOnlyChangedOnesAreBoundAgain)
{
    setCount(5);
    QWidget *third = list->widgetFor("row-2");
    ASSERT_TRUE(third);
    EXPECT_EQ(binds["row-2"], 1);

    // A row added at the top: the others keep their widgets and are not bound again.
    QList<VirtualList::Row> rows{{"new", 0}};
    for (int i = 0; i < 5; ++i)
        rows.append({QStringLiteral("row-%1").arg(i), 0});
    list->setRows(rows);
    drainEvents();
    EXPECT_EQ(list->widgetFor("row-2"), third);
    EXPECT_EQ(binds["row-2"], 1);
    EXPECT_EQ(topOf("row-2"), 120);

    list->setRows(rows, {"row-2"});
    drainEvents();
    EXPECT_EQ(binds["row-2"], 2);
    EXPECT_EQ(binds["row-3"], 1);

    // A row that goes gives its widget to the next row that needs one.
    rows.removeAt(3);
    list->setRows(rows);
    drainEvents();
    EXPECT_FALSE(list->widgetFor("row-2"));
    EXPECT_EQ(topOf("row-3"), 120);
}

TEST_F(ListTest, HeightsFollowTheRowsAndTheViewStaysPut)
{
    heights["row-1"] = 100;
    setCount(100);
    EXPECT_EQ(topOf("row-2"), 140);
    list->setPadding(8, 8);
    drainEvents();
    EXPECT_EQ(topOf("row-0"), 8);

    // A row grows by itself: the rows below move down.
    static_cast<QLabel *>(list->widgetFor("row-1"))->setFixedHeight(160);
    drainEvents();
    EXPECT_EQ(topOf("row-2"), 8 + 40 + 160);

    // Scrolled down, a row above the view changes height: what is in view stays where it is.
    list->verticalScrollBar()->setValue(list->rowTop(20));
    drainEvents();
    ASSERT_TRUE(list->widgetFor("row-18"));
    const int before = topOf("row-20");
    EXPECT_EQ(before, 0);
    static_cast<QLabel *>(list->widgetFor("row-18"))->setFixedHeight(90);
    drainEvents();
    EXPECT_EQ(topOf("row-20"), before);
}

TEST_F(ListTest, TabWalksDownTheRowsAndScrollsThemIntoView)
{
    setCount(200);
    list->widgetFor("row-0")->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 25; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        drainEvents();
    }
    QWidget *focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->objectName(), "row-25");
    EXPECT_GE(focused->geometry().top(), 0);
    EXPECT_LE(focused->geometry().bottom(), list->viewport()->height());

    // The focused row stays made while it is scrolled far out of view.
    list->verticalScrollBar()->setValue(6000);
    drainEvents();
    EXPECT_EQ(list->widgetFor("row-25"), focused);
}

TEST_F(ListTest, LeavesASidewaysSwipeToWhatHoldsIt)
{
    setCount(100);
    const auto wheel = [this](QPoint delta) {
        QWheelEvent event(QPointF(50, 50), list->viewport()->mapToGlobal(QPointF(50, 50)), delta, delta,
                          Qt::NoButton, Qt::NoModifier, Qt::ScrollUpdate, false);
        QCoreApplication::sendEvent(list->viewport(), &event);
        return event.isAccepted();
    };
    EXPECT_FALSE(wheel({-120, 0})) << "tab pages around the list turn on it";
    EXPECT_TRUE(wheel({0, -120}));
    EXPECT_GT(list->verticalScrollBar()->value(), 0);
}
