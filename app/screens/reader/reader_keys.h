#pragma once

// The reader's focus holder ("reader-keys"): it wraps the whole page and keeps the keyboard
// focus (the verse text never takes it, and a click on the page's empty parts gives it back).
// While it holds the focus itself, the left and right arrows move a chapter back and forward
// (both count as handled, also when there is no chapter that way), and the usual scrolling
// keys scroll the chapter. Keys with modifiers, repeats of the arrows and every other key go
// on to the widgets around (Esc and Alt+Left to the page stack, as back requests).

#include <QAbstractSlider>
#include <QWidget>

#include <functional>

namespace ostrel {

class ReaderKeys : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(int direction)> moveChapter; // -1 previous, +1 next
        std::function<void(QAbstractSlider::SliderAction scroll)> scroll;
    };

    explicit ReaderKeys(Actions actions, QWidget *parent = nullptr);

    // When `part` hides with the focus inside it (a bar that a key press on its own button
    // closes), the focus comes back here instead of moving on to the next control, so the
    // arrows keep turning chapters.
    void takeFocusBackFrom(QWidget *part);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Actions m_actions;
};

} // namespace ostrel
