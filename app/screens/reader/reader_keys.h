#pragma once

// The reader's focus holder ("reader-keys"): it wraps the whole page and keeps the keyboard
// focus (the verse text never takes it, and a click on the page's empty parts gives it back).
//
// While it holds the focus itself: the left and right arrows move a chapter back and forward
// (both count as handled, also when there is no chapter that way); Space selects or unselects
// the verse under the verse cursor (placing it on the first verse in view), Up and Down move the
// cursor while there is one (else they scroll), Shift with them extends the selection; Esc lets
// go of what the reader holds (the selection, the cursor, a dragged text) and is taken even when
// it holds nothing: Esc never closes the reader (Alt+Left, the mouse's back button and the app
// bar's back button do); the usual scrolling keys scroll the chapter. Other keys go on to the
// widgets around (Alt+Left to the page stack, as a back request).
//
// While a control inside the page has the focus, the left and right arrows still turn chapters
// unless the control uses the arrows itself (a text field, the chapter grid, the book list), and
// Esc gives the keys back to the reader. Tab visits the page's parts in the order they stand:
// the app bar, the side panel, the Bible pane, the note pane, the bottom bars; past the last one
// (or before the first with Shift+Tab) it goes on to the controls around the page (the home
// screen's rail with its menu button, or its bottom bar), and coming back it enters the page at
// its first part (or its last).

#include <QAbstractSlider>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace ostrel {

class ReaderKeys : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(int direction)> moveChapter; // -1 previous, +1 next
        std::function<void(QAbstractSlider::SliderAction scroll)> scroll;
        // Moves the verse cursor; false when there is none to move (the keys then scroll).
        std::function<bool(int steps, bool extend)> moveVerseCursor;
        std::function<void()> toggleVerse;
        // Lets go of what the reader holds.
        std::function<void()> escape;
        // The page's parts, in the order Tab visits them.
        std::function<QList<QWidget *>()> tabRegions;
    };

    explicit ReaderKeys(Actions actions, QWidget *parent = nullptr);
    ~ReaderKeys() override;

    // When `part` hides with the focus inside it (a bar that a key press on its own button
    // closes), the focus comes back here instead of moving on to the next control, so the
    // arrows keep turning chapters.
    void takeFocusBackFrom(QWidget *part);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void focusChanged(QWidget *old, QWidget *now);
    bool controlKey(QWidget *control, QKeyEvent *event);
    QList<QWidget *> tabChain() const;
    // The nearest tab stop outside the page, in the window's focus order.
    QWidget *stopOutside(bool next) const;
    static bool isTabStop(const QWidget *widget);

    Actions m_actions;
    QMetaObject::Connection m_focusConnection;
    QList<QPointer<QWidget>> m_parts;
    QPointer<QWidget> m_watched; // the control inside the page that has the focus
    QPointer<QWidget> m_outside; // the control outside the page that has the focus
    enum class TabMove { none, forward, backward };
    TabMove m_tabMove = TabMove::none; // a Tab pressed outside, while it moves the focus
};

} // namespace ostrel
