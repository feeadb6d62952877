// The tab bar and its pages: the look of the selected tab, full width or scrolling with large
// text, and changing pages by click, keys and a sideways swipe.

#include "app/theme/theme_applier.h"
#include "app/widgets/kit/tab_bar.h"
#include "app/widgets/kit/tab_pages.h"
#include "tests/app/widgets/kit/kit_fixture.h"

#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Two tabs over two pages, in a margin-free vertical layout where the pages take the stretch and
// the bar keeps its own height.
class TabBarTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        bar = new TabBar;
        bar->addTab("first-tab", "Bookmarks");
        bar->addTab("second-tab", "Highlights");
        // The pages are built on the bar, and the tests expect the shown page to follow the bar's
        // current index either way.
        pages = new TabPages(bar);
        for (const char *name : {"first-page", "second-page"}) {
            auto *page = new QLabel(name);
            page->setObjectName(name);
            // Strong focus lets a page hold focus, so the Ctrl key chords in the second test can
            // be sent from the page.
            page->setFocusPolicy(Qt::StrongFocus);
            pages->addPage(page);
        }
        layout->addWidget(bar);
        layout->addWidget(pages, 1);
        drainEvents();
    }

    // A sideways trackpad swipe that the page leaves to the pages (a synthesized wheel event
    // does not travel up by itself, so it goes to the pages).
    void swipe(int dx)
    {
        QWidget *page = pages;
        // Begin, two updates and End: with integer division swipe(180) moves 60 twice, 120 in all,
        // and swipe(-60) moves -20 twice, -40 in all.
        for (const Qt::ScrollPhase phase : {Qt::ScrollBegin, Qt::ScrollUpdate, Qt::ScrollUpdate, Qt::ScrollEnd}) {
            const QPoint delta = phase == Qt::ScrollEnd ? QPoint() : QPoint(dx / 3, 0);
            QWheelEvent event(QPointF(100, 100), page->mapToGlobal(QPointF(100, 100)), delta, delta, Qt::NoButton,
                              Qt::NoModifier, phase, false);
            QCoreApplication::sendEvent(page, &event);
        }
        drainEvents();
    }

    // Renders the tab on its own and reads one pixel, so the indicator is checked by colour rather
    // than by geometry.
    QColor pixel(int tab, QPoint at) const { return bar->tab(tab)->grab().toImage().pixelColor(at); }

    TabBar *bar = nullptr;
    TabPages *pages = nullptr;
};

} // namespace

TEST_F(TabBarTest, TheSelectedTabIsMarkedAndTheTabsShareTheWidth)
{
    EXPECT_EQ(bar->currentIndex(), 0);
    EXPECT_EQ(pages->currentWidget()->objectName(), "first-page");
    EXPECT_TRUE(bar->tab(0)->isChecked());
    EXPECT_FALSE(bar->isScrollable());
    // With room for both, the two tabs split the bar evenly.
    EXPECT_EQ(bar->tab(0)->width(), 400);
    EXPECT_EQ(bar->tab(1)->width(), 400);

    const ThemeData theme = AppTheme::lightTheme();
    // The last pixel row of a tab, which lies inside the indicator; the row kIndicatorThickness
    // above it lies outside.
    const int bottom = TabBar::kHeight - 1;
    EXPECT_EQ(pixel(0, {200, bottom}), argbColor(theme.colors.primary)) << "the indicator, 2 thick";
    EXPECT_NE(pixel(0, {200, bottom - TabBar::kIndicatorThickness}), argbColor(theme.colors.primary));
    EXPECT_NE(pixel(1, {200, bottom}), argbColor(theme.colors.primary)) << "none under the other tab";
    EXPECT_EQ(bar->tab(1)->palette().color(QPalette::WindowText), argbColor(theme.colors.onSurfaceVariant));

    // Large text: the tabs keep their own width, centred, and the row scrolls.
    ThemeApplier::apply(window, AppTheme::lightTheme(), 1.2);
    drainEvents();
    EXPECT_TRUE(bar->isScrollable());
    EXPECT_LT(bar->tab(0)->width(), 400);
    // The gap left of the first tab and the gap right of the second are compared; within 2 pixels
    // they count as centred.
    const int left = bar->tab(0)->mapTo(bar, QPoint()).x();
    const int right = bar->width() - bar->tab(1)->mapTo(bar, QPoint(bar->tab(1)->width(), 0)).x();
    EXPECT_NEAR(left, right, 2) << "centred";
    ThemeApplier::apply(window, AppTheme::lightTheme(), 1.15);
    drainEvents();
    EXPECT_FALSE(bar->isScrollable());
}

TEST_F(TabBarTest, PagesChangeByClickKeysAndSwipe)
{
    QSignalSpy changed(bar, &TabBar::currentChanged);
    QTest::mouseClick(bar->tab(1), Qt::LeftButton);
    EXPECT_EQ(pages->currentWidget()->objectName(), "second-page");
    QTest::mouseClick(bar->tab(1), Qt::LeftButton);
    EXPECT_TRUE(bar->tab(1)->isChecked()) << "a click on the selected tab keeps it";
    // Only the first click changed the index; the second click on the selected tab emitted
    // nothing.
    EXPECT_EQ(changed.count(), 1);

    bar->tab(1)->setFocus(Qt::TabFocusReason);
    // The arrow key moves both the selection and the focus to the neighbouring tab; End jumps to
    // the last tab.
    QTest::keyClick(bar->tab(1), Qt::Key_Left);
    EXPECT_EQ(bar->currentIndex(), 0);
    EXPECT_TRUE(bar->tab(0)->hasFocus());
    QTest::keyClick(bar->tab(0), Qt::Key_End);
    EXPECT_EQ(bar->currentIndex(), 1);

    pages->currentWidget()->setFocus();
    EXPECT_TRUE(pages->currentWidget()->hasFocus());
    // Ctrl+PageUp/PageDown and Ctrl+Shift+Backtab/Ctrl+Tab change the page from inside it, with no
    // focus on the bar.
    QTest::keyClick(pages->currentWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(bar->currentIndex(), 0);
    QTest::keyClick(pages->currentWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(bar->currentIndex(), 1);
    QTest::keyClick(pages->currentWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(bar->currentIndex(), 0);
    QTest::keyClick(pages->currentWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(bar->currentIndex(), 1);

    // Content moved towards the right brings the page on the left in, and back.
    swipe(180);
    EXPECT_EQ(bar->currentIndex(), 0);
    // A total of -40 falls short of what turns a page, while -120 is enough.
    swipe(-60);
    EXPECT_EQ(bar->currentIndex(), 0) << "too short";
    swipe(-180);
    EXPECT_EQ(bar->currentIndex(), 1);
    // At the last page, a further swipe to the left has nowhere to go and the index stays.
    swipe(-180);
    EXPECT_EQ(bar->currentIndex(), 1) << "no page beyond the last";
}
