/*
 * Tests the side menu that OverlayHost slides in from the start edge over a scrim. showSideMenu<T>
 * returns an awaitable stored by capture, and the menu resolves it with what its content passes to
 * closeSideMenu, or with no value when Esc, Alt+Left, the mouse back button or a scrim tap closes
 * it. The fixture finds the menu and its panel by object name, openStill skips the slide so
 * geometry can be checked at once, and settle closes whatever is open so each Pending hears the
 * end before it is destroyed. A last test checks ListRow's clicks and subtitle.
 */
#include "app/widgets/kit/alert_dialog.h"
#include "app/widgets/kit/back_request.h"
#include "app/widgets/kit/list_row.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/kit/side_menu_overlay.h"
#include "tests/app/widgets/kit/kit_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// A menu body with two entries, each answering its name, and a field.
QWidget *menuBody()
{
    auto *content = new QWidget;
    content->setObjectName("menu-body");
    auto *layout = new QVBoxLayout(content);
    // Each entry closes the menu through its content, with its own name as the answer.
    for (const char *name : {"home", "settings"}) {
        auto *entry = new QPushButton(name, content);
        entry->setObjectName(QString("entry-") + name);
        // The content is the context object, so the connection goes away when the body is deleted
        // with the menu.
        QObject::connect(entry, &QPushButton::clicked, content,
                         [content, name] { closeSideMenu(content, QString(name)); });
        layout->addWidget(entry);
    }
    auto *field = new QLineEdit(content);
    field->setObjectName("menu-field");
    layout->addWidget(field);
    return content;
}

class SideMenuTest : public KitTest {
protected:
    OverlayHost *host() { return OverlayHost::of(window); }
    SideMenuOverlay *menu() { return find<SideMenuOverlay>("side-menu"); }
    QFrame *panel() { return find<QFrame>("side-menu-panel"); }

    // Closes what is open and lets the waiting test's captures hear of it before they go.
    void settle()
    {
        if (SideMenuOverlay *open = host()->sideMenu())
            open->dismiss();
        if (ModalOverlay *dialog = host()->topModal())
            dialog->dismiss();
        drainEvents();
    }

    // Opens the menu with its slide already ended.
    SideMenuOverlay *openStill(Pending<QString> *pending)
    {
        capture(host()->showSideMenu<QString>(menuBody()), pending);
        menu()->finishSlide();
        return menu();
    }
};

} // namespace

TEST_F(SideMenuTest, SlidesInFromTheStartEdgeOverAScrim)
{
    // A full-window button stands in for the live page, so the test can tell whether the scrim or
    // the page takes a click.
    auto *page = new QPushButton("page", window);
    page->setGeometry(window->rect());
    page->show();
    Pending<QString> pending;
    capture(host()->showSideMenu<QString>(menuBody()), &pending);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(host()->sideMenu(), menu());
    EXPECT_EQ(menu()->geometry(), window->rect()) << "the scrim covers the window";
    EXPECT_TRUE(menu()->isSliding());
    EXPECT_LT(panel()->x(), 0) << "starts out of sight at the left";
    EXPECT_TRUE(menu()->testAttribute(Qt::WA_OpaquePaintEvent)) << "slides over a picture of the window";

    // waitUntil polls until the real animation ends; then the panel sits at x 0, 304 wide and as
    // tall as the window.
    ASSERT_TRUE(waitUntil([this] { return !menu()->isSliding(); }));
    EXPECT_EQ(menu()->openShare(), 1.0);
    EXPECT_FALSE(menu()->testAttribute(Qt::WA_OpaquePaintEvent)) << "once in, the live page shows beneath";
    EXPECT_EQ(panel()->geometry(), QRect(0, 0, 304, window->height()));
    EXPECT_EQ(window->childAt(400, 300), menu()) << "the page underneath takes no clicks";
    EXPECT_FALSE(pending.done());
    settle();
}

TEST_F(SideMenuTest, RightToLeftSlidesInFromTheRight)
{
    // In right-to-left layout the panel's right edge meets the window's right edge, instead of its
    // left edge meeting x 0.
    window->setLayoutDirection(Qt::RightToLeft);
    Pending<QString> pending;
    openStill(&pending);
    EXPECT_EQ(panel()->geometry().right(), window->rect().right());
    EXPECT_EQ(panel()->width(), 304);
    settle();
}

TEST_F(SideMenuTest, NarrowWindowKeepsAStripOfScrimToTap)
{
    window->resize(300, 500);
    Pending<QString> pending;
    openStill(&pending);
    // At 300 wide the 304-pixel panel cannot fit, so it shrinks to leave kMinEndGap of scrim at
    // the end side for a tap.
    EXPECT_EQ(panel()->width(), 300 - SideMenuOverlay::kMinEndGap);
    window->resize(800, 500);
    // Widening again restores the full 304 width, with the scrim still covering the whole window.
    EXPECT_EQ(menu()->geometry(), window->rect()) << "follows the window";
    EXPECT_EQ(panel()->geometry(), QRect(0, 0, 304, 500));
    settle();
}

TEST_F(SideMenuTest, ContentAnswersAndGoesAfterItsSlide)
{
    Pending<QString> pending;
    SideMenuOverlay *open = openStill(&pending);
    // Closing marks the menu closed and clears the host's slot at once; the answer arrives only
    // after drainEvents, and the widget goes only after its slide out.
    QTest::mouseClick(find<QPushButton>("entry-settings"), Qt::LeftButton);
    EXPECT_TRUE(open->isClosed());
    EXPECT_EQ(host()->sideMenu(), nullptr) << "closing counts at once";
    EXPECT_TRUE(open->testAttribute(Qt::WA_TransparentForMouseEvents)) << "the page takes clicks while it slides out";
    drainEvents();
    ASSERT_TRUE(pending.done());
    EXPECT_EQ(*pending.result, "settings");

    // The QPointer turns null once the menu is deleted; flushDeletes runs on each poll so the
    // deferred deletion can happen.
    const QPointer<SideMenuOverlay> gone(open);
    ASSERT_TRUE(waitUntil([&] {
        flushDeletes();
        return gone.isNull();
    }));
    EXPECT_EQ(find<QWidget>("menu-body"), nullptr) << "the content goes with the menu";
}

TEST_F(SideMenuTest, BackStepsAndTheScrimCloseItWithoutAnAnswer)
{
    struct Case {
        const char *how;
        std::function<void()> close;
    };
    // The points (50, 400) lie on the 304-wide panel and (600, 300) on the scrim beyond it.
    const Case cases[] = {
        {"Esc on an entry", [this] { QTest::keyClick(find<QPushButton>("entry-home"), Qt::Key_Escape); }},
        {"Esc in the field", [this] { QTest::keyClick(find<QLineEdit>("menu-field"), Qt::Key_Escape); }},
        {"Alt+Left", [this] { QTest::keyClick(menu(), Qt::Key_Left, Qt::AltModifier); }},
        {"mouse back button on the panel",
         [this] { QTest::mouseClick(panel(), Qt::BackButton, {}, QPoint(50, 400)); }},
        {"a tap on the scrim", [this] { QTest::mouseClick(menu(), Qt::LeftButton, {}, QPoint(600, 300)); }},
    };
    for (const Case &c : cases) {
        // SCOPED_TRACE puts the case's name on any failure inside this pass of the loop.
        SCOPED_TRACE(c.how);
        Pending<QString> pending;
        // It may be gone once its slide out has ended, on a slow machine while events drain.
        const QPointer<SideMenuOverlay> open = openStill(&pending);
        c.close();
        EXPECT_TRUE(open->isClosed());
        drainEvents();
        ASSERT_TRUE(pending.done());
        EXPECT_FALSE(pending.result->has_value());
        // A menu still sliding out has its slide finished so that flushDeletes can remove it
        // before the next case opens another.
        if (open)
            open->finishSlide();
        flushDeletes();
    }
}

TEST_F(SideMenuTest, PressesOnThePanelAndRefusedBackStepsKeepItOpen)
{
    Pending<QString> pending;
    SideMenuOverlay *open = openStill(&pending);
    QTest::mouseClick(panel(), Qt::LeftButton, {}, QPoint(150, 450));
    EXPECT_FALSE(open->isClosed()) << "a press on the panel's empty part is no tap on the scrim";

    int asked = 0;
    // A refusing guard on the body is asked both for Esc and for the scrim tap, so a scrim tap
    // counts as a back request too.
    setBackGuard(find<QWidget>("menu-body"), [&asked] {
        ++asked;
        return false;
    });
    QTest::keyClick(find<QPushButton>("entry-home"), Qt::Key_Escape);
    QTest::mouseClick(open, Qt::LeftButton, {}, QPoint(600, 300));
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(open->isClosed());
    setBackGuard(find<QWidget>("menu-body"), {});
    settle();
}

TEST_F(SideMenuTest, KeysStayInsideAndFocusReturns)
{
    auto *before = new QLineEdit(window);
    before->show();
    before->setFocus();
    Pending<QString> pending;
    SideMenuOverlay *open = openStill(&pending);
    // Opening moves focus into the menu; six Tab presses, more than its two entries and field,
    // must never take it out.
    EXPECT_TRUE(open->hasFocus());
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus == open || open->isAncestorOf(focus)) << "step " << i;
    }
    // Esc closes the menu, and focus returns to the field that had it before the menu opened.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(before->hasFocus());
    settle();
}

TEST_F(SideMenuTest, DialogsOpenOverItAndANewMenuReplacesTheOld)
{
    Pending<QString> first;
    const QPointer<SideMenuOverlay> open = openStill(&first); // gone after its slide out
    Pending<bool> asked;
    // The dialog opens while the menu is still open; (5, 595) lies within the panel near its
    // bottom, so the dialog must be topmost there.
    capture(host()->showDialog<bool>(new AlertDialog("Sure?")), &asked);
    auto *dialog = find<ModalOverlay>("modal-dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(window->childAt(5, 595), dialog) << "the dialog is over the menu";
    host()->showSnackBar("Saved");
    drainEvents();
    EXPECT_EQ(window->childAt(5, 595), dialog) << "a message does not cover the dialog";
    dialog->dismiss();
    drainEvents();

    Pending<QString> second;
    // Showing a second menu closes the first, which answers none; open may already be null if its
    // slide out ended and it was deleted.
    capture(host()->showSideMenu<QString>(menuBody()), &second);
    drainEvents();
    EXPECT_TRUE(!open || open->isClosed());
    ASSERT_TRUE(first.done());
    EXPECT_FALSE(first.result->has_value());
    EXPECT_NE(host()->sideMenu(), open);
    settle();
}

TEST_F(SideMenuTest, WithoutAnimationItIsInPlaceAtOnce)
{
    Pending<QString> pending;
    SideMenuOptions options;
    // With animate off there is no slide, so the panel is at x 0 at once and flushDeletes removes
    // it right after dismiss.
    options.animate = false;
    options.objectName = "plain-menu";
    capture(host()->showSideMenu<QString>(menuBody(), options), &pending);
    auto *open = find<SideMenuOverlay>("plain-menu");
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->isSliding());
    EXPECT_EQ(find<QFrame>("plain-menu-panel")->x(), 0);
    const QPointer<SideMenuOverlay> gone(open);
    open->dismiss();
    flushDeletes();
    EXPECT_TRUE(gone.isNull());
    settle();
}

TEST_F(SideMenuTest, ListRowRunsItsActionOnlyWhenItHasOne)
{
    auto *layout = new QVBoxLayout(window);
    auto *action = new ListRow("row-action", "language", "Language", "English", window);
    auto *plain = new ListRow("row-plain", "info_outline", "App version", "1.0.3", window);
    // A non-interactive row takes no focus and emits no clicked, even when clicked.
    plain->setInteractive(false);
    layout->addWidget(action);
    layout->addWidget(plain);
    drainEvents();
    QSignalSpy actionClicks(action, &ListRow::clicked);
    QSignalSpy plainClicks(plain, &ListRow::clicked);

    // A click and a Space press each emit clicked once, so the action row counts two.
    QTest::mouseClick(action, Qt::LeftButton);
    action->setFocus();
    QTest::keyClick(action, Qt::Key_Space);
    QTest::mouseClick(plain, Qt::LeftButton);
    EXPECT_EQ(actionClicks.count(), 2);
    EXPECT_EQ(plainClicks.count(), 0);
    EXPECT_EQ(plain->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(action->subtitleLabel()->text(), "English");

    // An empty subtitle hides its label, yet the row keeps at least 56 pixels of height.
    action->setSubtitle(QString());
    EXPECT_TRUE(action->subtitleLabel()->isHidden());
    EXPECT_GE(action->height(), 56);
}
