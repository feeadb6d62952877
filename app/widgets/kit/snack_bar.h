#pragma once

// A floating message at the bottom of its window, in the theme's snack-bar colours, over
// the pages and beneath open sheets and dialogs. It goes away by itself after its duration. Shown by OverlayHost::showSnackBar, which keeps at
// most one: a new one replaces the current one.
// Keys: "snack-bar" for the bar, "snack-bar-text" for its text.

#include "app/core/completion.h"

#include <QCoroTask>
#include <QFrame>

#include <chrono>

class QLabel;
class QTimer;

namespace ostrel {

enum class SnackBarClosedReason { timeout, replaced, hidden };

class SnackBar : public QFrame {
    Q_OBJECT
public:
    SnackBar(QWidget *window, const QString &text, std::chrono::milliseconds duration);
    ~SnackBar() override;

    QString text() const;
    std::chrono::milliseconds duration() const { return m_duration; }

    // Waits until the bar is gone, and says why.
    QCoro::Task<SnackBarClosedReason> closed();

    void dismiss(SnackBarClosedReason reason);
    void reposition();
    // Room kept free below the bar (a page's bottom bars, which it must not cover).
    void setBottomInset(int pixels);
    int bottomInset() const { return m_bottomInset; }

private:
    QLabel *m_label = nullptr;
    QTimer *m_timer = nullptr;
    std::chrono::milliseconds m_duration;
    bool m_closed = false;
    int m_bottomInset = 0;
    Completion<SnackBarClosedReason> m_closedReason;
};

} // namespace ostrel
