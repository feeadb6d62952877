#pragma once

// The pages of a TabBar, one shown at a time: the selected tab's. Besides the tabs, a sideways
// trackpad swipe over a page that does not take it itself goes to the next or the previous
// page, and so do Ctrl+Tab and Ctrl+Shift+Tab (Ctrl+PageDown, Ctrl+PageUp).

#include <QStackedWidget>

class QTimer;

namespace ostrel {

class TabBar;

class TabPages : public QStackedWidget {
    Q_OBJECT
public:
    static constexpr int kSwipeDistance = 100; // of sideways scrolling, in logical pixels

    explicit TabPages(TabBar *bar, QWidget *parent = nullptr);

    void addPage(QWidget *page);
    TabBar *bar() const { return m_bar; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void step(int direction);

    TabBar *m_bar;
    QTimer *m_swipeEnd;
    double m_swiped = 0;
    bool m_turned = false; // this swipe has turned a page already
};

} // namespace ostrel
