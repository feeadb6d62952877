/*
 * Checks the per-window overlay host: sheets and dialogs shown as coroutine tasks, how they close,
 * how large they get, where focus goes, and snack bars. Each show call is wrapped by capture(),
 * which stores the answer in a Pending. Checks read it only after drainEvents, since no event loop
 * runs between steps. An empty inner optional means the overlay closed without an answer. Closed
 * overlays stay as children until flushDeletes runs their deferred deletion, so find() sees them
 * until then.
 */
#include "app/widgets/kit/alert_dialog.h"
#include "app/widgets/kit/back_request.h"
#include "app/widgets/kit/overlay_host.h"
#include "tests/app/widgets/kit/kit_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ostrel;
using namespace ostrel::test;
using namespace std::chrono_literals;

namespace {

// A sheet body with one button per colour, each answering its name.
QWidget *colorPicker()
{
    auto *content = new QWidget;
    content->setObjectName("color-picker");
    auto *layout = new QVBoxLayout(content);
    for (const char *name : {"yellow", "blue"}) {
        auto *button = new QPushButton(name, content);
        button->setObjectName(QString("pick-") + name);
        // The content is the connection's context, so the handlers go with the sheet. name points
        // to a string literal, which outlives the lambda.
        QObject::connect(button, &QPushButton::clicked, content,
                         [content, name] { closeOverlay(content, QString(name)); });
        layout->addWidget(button);
    }
    return content;
}

class OverlayHostTest : public KitTest {
protected:
    OverlayHost *host() { return OverlayHost::of(window); }
    // Finds the sheet by its default object name; the result is null once a closed sheet has been
    // flushed.
    ModalOverlay *sheet() { return find<ModalOverlay>("modal-sheet"); }
    // Clicks the point (5, 5) on the overlay, near its top-left corner, which lies outside both
    // the bottom sheet's panel and the centred dialog.
    void clickBeside(ModalOverlay *overlay) { QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5)); }
};

} // namespace

TEST_F(OverlayHostTest, OneHostPerWindow)
{
    auto *child = new QWidget(window);
    // A child widget resolves to the same host as its window.
    EXPECT_EQ(OverlayHost::of(child), host());
    EXPECT_EQ(host()->window(), window);
    // A separate top-level widget gets a different host, and a null widget gets no host.
    QWidget other;
    EXPECT_NE(OverlayHost::of(&other), host());
    EXPECT_EQ(OverlayHost::of(nullptr), nullptr);
}

TEST_F(OverlayHostTest, SheetAnswersWhatItsContentCloses)
{
    Pending<QString> pending;
    // The returned task is not awaited here; capture runs until the sheet waits for an answer, and
    // it fills pending later.
    capture(host()->showSheet<QString>(colorPicker()), &pending);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_TRUE(sheet()->isVisible());
    EXPECT_EQ(host()->topModal(), sheet());
    auto *panel = find<QFrame>("modal-sheet-panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->geometry().bottom(), window->rect().bottom()) << "sits on the bottom edge";
    EXPECT_NE(find<QFrame>("modal-sheet-handle"), nullptr);

    QTest::mouseClick(find<QPushButton>("pick-blue"), Qt::LeftButton);
    // The sheet hides at once on the click, but the answer only reaches pending after events are
    // drained.
    EXPECT_FALSE(sheet()->isVisible());
    drainEvents();
    ASSERT_TRUE(pending.done());
    // The inner optional is compared, so "blue" means a real answer was given.
    EXPECT_EQ(*pending.result, "blue");
    EXPECT_EQ(host()->topModal(), nullptr);
    flushDeletes();
    EXPECT_EQ(find<QWidget>("color-picker"), nullptr) << "the content goes with the sheet";
}

TEST_F(OverlayHostTest, ClosingWithoutAButtonAnswersNone)
{
    struct Case {
        const char *how;
        std::function<void(ModalOverlay *)> close;
    };
    // Every case closes the sheet without choosing a colour.
    const Case cases[] = {
        {"tap beside", [this](ModalOverlay *o) { clickBeside(o); }},
        {"Esc", [](ModalOverlay *o) { QTest::keyClick(o, Qt::Key_Escape); }},
        {"Esc in a field", [](ModalOverlay *o) { QTest::keyClick(o->findChild<QLineEdit *>(), Qt::Key_Escape); }},
        {"Alt+Left", [](ModalOverlay *o) { QTest::keyClick(o, Qt::Key_Left, Qt::AltModifier); }},
        {"mouse back", [](ModalOverlay *o) { QTest::mouseClick(o->panel(), Qt::BackButton); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        QWidget *content = colorPicker();
        // A line edit gives the "Esc in a field" case a focusable target; Esc there must still
        // close the sheet.
        new QLineEdit(content);
        Pending<QString> pending;
        capture(host()->showSheet<QString>(content), &pending);
        c.close(sheet());
        drainEvents();
        ASSERT_TRUE(pending.done());
        // The task finished, but with no answer.
        EXPECT_FALSE(pending.result->has_value());
        flushDeletes();
        // After the flush the old sheet is gone, so the next case's sheet() finds only its own
        // sheet.
        EXPECT_EQ(sheet(), nullptr);
    }
}

TEST_F(OverlayHostTest, TapOnThePanelOrWithABarrierThatStaysDoesNotClose)
{
    SheetOptions options;
    // With a barrier that stays, a tap beside the sheet is ignored, while Esc still closes it.
    options.barrierDismissible = false;
    Pending<QString> pending;
    capture(host()->showSheet<QString>(colorPicker(), options), &pending);
    auto *panel = find<QFrame>("modal-sheet-panel");
    // The click at y = 2 lands on the panel itself, so it must not close the sheet.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() / 2, 2));
    clickBeside(sheet());
    drainEvents();
    EXPECT_FALSE(pending.done());
    QTest::keyClick(sheet(), Qt::Key_Escape);
    drainEvents();
    EXPECT_TRUE(pending.done());
}

TEST_F(OverlayHostTest, SheetThatRefusesKeepsOpenUntilItLets)
{
    QWidget *content = colorPicker();
    int asked = 0;
    bool allow = false;
    // The guard counts every back request and refuses while allow is false.
    setBackGuard(content, [&] {
        ++asked;
        return allow;
    });
    Pending<QString> pending;
    capture(host()->showSheet<QString>(content), &pending);
    QTest::keyClick(sheet(), Qt::Key_Escape);
    clickBeside(sheet());
    EXPECT_FALSE(sheet()->requestClose());
    drainEvents();
    // Three refused requests: Esc, the tap beside, and the direct requestClose call, which
    // returned false.
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(pending.done());
    EXPECT_TRUE(sheet()->isVisible());

    // An answer from the content itself is not a back request.
    QTest::mouseClick(find<QPushButton>("pick-yellow"), Qt::LeftButton);
    drainEvents();
    ASSERT_TRUE(pending.done());
    EXPECT_EQ(*pending.result, "yellow");
    // asked stays at 3, because choosing a colour did not consult the guard.
    EXPECT_EQ(asked, 3);
}

TEST_F(OverlayHostTest, DraggingTheSheetDownFarEnoughCloses)
{
    Pending<QString> pending;
    capture(host()->showSheet<QString>(colorPicker()), &pending);
    auto *panel = find<QFrame>("modal-sheet-panel");
    const QRect rest = panel->geometry();
    // The drag starts 10 pixels below the panel's top.
    const QPoint grip(panel->width() / 2, 10);

    QTest::mousePress(panel, Qt::LeftButton, {}, grip);
    QTest::mouseMove(panel, grip + QPoint(0, 10));
    QTest::mouseRelease(panel, Qt::LeftButton, {}, grip + QPoint(0, 10));
    EXPECT_EQ(panel->geometry(), rest) << "a short drag snaps back";

    QTest::mousePress(panel, Qt::LeftButton, {}, grip);
    // Dragging down by the panel's full height closes the sheet, and the answer is none.
    QTest::mouseMove(panel, grip + QPoint(0, rest.height()));
    QTest::mouseRelease(panel, Qt::LeftButton, {}, grip + QPoint(0, rest.height()));
    drainEvents();
    ASSERT_TRUE(pending.done());
    EXPECT_FALSE(pending.result->has_value());
}

TEST_F(OverlayHostTest, SheetHeightIsCappedUnlessScrollControlled)
{
    auto tall = [] {
        auto *w = new QWidget;
        // A minimum height of 1000 is taller than the 600-pixel window.
        w->setMinimumHeight(1000);
        return w;
    };
    host()->openSheet(tall());
    // An ordinary sheet is capped at 9/16 of the window height: 600 * 9 / 16 = 337 in integer
    // maths.
    EXPECT_EQ(find<QFrame>("modal-sheet-panel")->height(), 600 * 9 / 16);
    host()->topModal()->dismiss();
    flushDeletes();

    SheetOptions options;
    // A scroll-controlled sheet may take the full 600-pixel height.
    options.scrollControlled = true;
    options.objectName = "tall-sheet";
    host()->openSheet(tall(), options);
    EXPECT_EQ(find<QFrame>("tall-sheet-panel")->height(), 600);

    // After the resize to 700 by 500, the overlay follows the window rect. The panel's bottom is
    // 499, and its width stays at most 640.
    window->resize(700, 500);
    EXPECT_EQ(find<ModalOverlay>("tall-sheet")->geometry(), window->rect());
    EXPECT_EQ(find<QFrame>("tall-sheet-panel")->geometry().bottom(), 499);
    EXPECT_LE(find<QFrame>("tall-sheet-panel")->width(), 640);
}

TEST_F(OverlayHostTest, DialogAnswersYesNoOrNone)
{
    struct Case {
        const char *how;
        std::optional<bool> expected;
    };
    // Both answer buttons and a tap beside the dialog are tried; the tap gives nullopt.
    for (const Case &c : {Case{"confirm-yes", true}, Case{"confirm-no", false}, Case{"beside", std::nullopt}}) {
        SCOPED_TRACE(c.how);
        auto *dialog = new AlertDialog("Delete account?", "This cannot be undone.");
        dialog->addAnswer("Cancel", "confirm-no", false);
        dialog->addAnswer("Delete", "confirm-yes", true, AlertDialog::ActionKind::filled);
        Pending<bool> pending;
        capture(host()->showDialog<bool>(dialog), &pending);
        auto *overlay = find<ModalOverlay>("modal-dialog");
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(find<QLabel>("alert-dialog-title")->text(), "Delete account?");
        const QRect panel = find<QFrame>("modal-dialog-panel")->geometry();
        EXPECT_EQ(panel.center().x(), window->rect().center().x()) << "centred";
        // A std::string is built so the case name compares by its text rather than by pointer.
        if (std::string(c.how) == "beside")
            clickBeside(overlay);
        else
            QTest::mouseClick(find<QPushButton>(c.how), Qt::LeftButton);
        drainEvents();
        ASSERT_TRUE(pending.done());
        EXPECT_EQ(*pending.result, c.expected);
        flushDeletes();
    }
}

TEST_F(OverlayHostTest, EscClosesTheTopOverlayOnly)
{
    Pending<QString> underneath;
    capture(host()->showSheet<QString>(colorPicker()), &underneath);
    Pending<bool> top;
    // The dialog opens over the sheet, so two modals are stacked.
    capture(host()->showDialog<bool>(new AlertDialog("Sure?")), &top);
    EXPECT_EQ(host()->modals().size(), 2);
    // Esc goes to whichever widget has focus, and it closes only the dialog on top.
    QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
    drainEvents();
    EXPECT_TRUE(top.done());
    EXPECT_FALSE(underneath.done());
    EXPECT_EQ(host()->topModal(), sheet());
    // Focus goes back into the sheet, or to the sheet itself.
    EXPECT_TRUE(sheet()->isAncestorOf(window->focusWidget()) || window->focusWidget() == sheet());
    QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
    drainEvents();
    EXPECT_TRUE(underneath.done());
}

TEST_F(OverlayHostTest, FocusStaysInsideAndReturnsAfterwards)
{
    auto *layout = new QVBoxLayout(window);
    auto *pageField = new QLineEdit(window);
    layout->addWidget(pageField);
    pageField->show();
    pageField->setFocus();
    ASSERT_TRUE(pageField->hasFocus());

    QWidget *content = colorPicker();
    host()->openSheet(content);
    EXPECT_FALSE(pageField->hasFocus());
    // The color picker has only two buttons, so five Tabs would wrap past them if focus could
    // leave the sheet.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(sheet()->isAncestorOf(window->focusWidget())) << "Tab left the sheet";
    }
    QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
    // Closing the sheet returns focus to the page field.
    EXPECT_TRUE(pageField->hasFocus());
}

TEST_F(OverlayHostTest, OverlaysGoneWithTheirWindowAnswerNone)
{
    Pending<QString> pending;
    capture(host()->showSheet<QString>(colorPicker()), &pending);
    delete window;
    // The pointer is set to null so that TearDown's delete does nothing.
    window = nullptr;
    drainEvents();
    ASSERT_TRUE(pending.done());
    EXPECT_FALSE(pending.result->has_value());
}

TEST_F(OverlayHostTest, SnackBarGoesAwayAfterItsDuration)
{
    // The default duration is 4000 ms; it is shortened to 60 ms so that runTask returns quickly.
    EXPECT_EQ(host()->snackBarDuration(), 4000ms);
    host()->setSnackBarDuration(60ms);
    SnackBar *bar = host()->showSnackBar("Chapter copied");
    EXPECT_EQ(bar->duration(), 60ms);
    EXPECT_EQ(find<QLabel>("snack-bar-text")->text(), "Chapter copied");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_LE(bar->geometry().bottom(), window->height());
    EXPECT_GT(bar->geometry().top(), window->height() / 2) << "at the bottom";
    // Waits for the closing reason, which is timeout because nothing else closed the bar.
    const SnackBarClosedReason reason = runTask(bar->closed());
    EXPECT_EQ(reason, SnackBarClosedReason::timeout);
    EXPECT_EQ(host()->currentSnackBar(), nullptr);
}

TEST_F(OverlayHostTest, NewSnackBarReplacesTheCurrentOne)
{
    SnackBar *first = host()->showSnackBar("First");
    // The second bar takes its own 50 ms duration. The first bar is hidden and reports replaced.
    SnackBar *second = host()->showSnackBar("Second", 50ms);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(runTask(first->closed()), SnackBarClosedReason::replaced);
    EXPECT_EQ(host()->currentSnackBar(), second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(runTask(second->closed()), SnackBarClosedReason::timeout);
}

TEST_F(OverlayHostTest, SnackBarShowsOverPagesAndBeneathSheets)
{
    auto *page = new QWidget(window);
    host()->showSnackBar("Saved");
    host()->openSheet(colorPicker());
    // The late widget is created after the sheet, so it sits later in the child list than the
    // sheet did when it opened.
    new QWidget(window); // added later, like a page the root makes
    drainEvents();
    QObjectList children = window->children();
    // Among siblings, later entries in the child list are drawn above earlier ones, so these
    // indexes give the stacking order.
    EXPECT_GT(children.indexOf(find<SnackBar>("snack-bar")), children.indexOf(page));
    EXPECT_LT(children.indexOf(find<SnackBar>("snack-bar")), children.indexOf(sheet()));
    EXPECT_EQ(children.indexOf(sheet()), children.size() - 1) << "above the late widget too";

    // A new snack bar must still sit below the open sheet.
    host()->showSnackBar("Again");
    children = window->children();
    EXPECT_LT(children.indexOf(host()->currentSnackBar()), children.indexOf(sheet()));
}
