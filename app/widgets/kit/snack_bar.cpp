/*
 * Shows a floating message near the bottom of its parent window that closes itself after a set
 * time. The constructor shows the bar and starts a single-shot timer. dismiss(), whether reached
 * by the timer or called directly, hides the bar, completes the close reason and schedules
 * deletion. closed() lets a coroutine await that reason.
 */
#include "app/widgets/kit/snack_bar.h"

#include "app/theme/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace ostrel {

namespace {
constexpr int kSideMargin = 15;
constexpr int kBottomMargin = 10;
constexpr int kMaxWidth = 640;

// Takes the completion by value, so the coroutine can go on awaiting it even after the bar is
// deleted.
QCoro::Task<SnackBarClosedReason> waitFor(Completion<SnackBarClosedReason> reason)
{
    co_return co_await reason;
}
} // namespace

SnackBar::SnackBar(QWidget *window, const QString &text, std::chrono::milliseconds duration)
    : QFrame(window), m_duration(duration)
{
    setObjectName(QStringLiteral("snack-bar"));
    setThemeRole(this, ThemeRole::snackBar);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    m_label = new QLabel(text, this);
    m_label->setObjectName(QStringLiteral("snack-bar-text"));
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    setThemeRole(m_label, ThemeRole::snackBarText);
    layout->addWidget(m_label);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    // The timer's timeout ends the bar with the timeout reason. dismiss() stops the timer, so a
    // timeout cannot arrive after a dismissal.
    connect(m_timer, &QTimer::timeout, this, [this]() { dismiss(SnackBarClosedReason::timeout); });
    m_timer->start(duration);
    reposition();
    show();
    raise();
}

SnackBar::~SnackBar()
{
    m_closedReason.complete(SnackBarClosedReason::hidden);
}

QString SnackBar::text() const
{
    return m_label->text();
}

QCoro::Task<SnackBarClosedReason> SnackBar::closed()
{
    return waitFor(m_closedReason);
}

void SnackBar::dismiss(SnackBarClosedReason reason)
{
    // The m_closed flag keeps a second dismissal from completing the reason again or scheduling a
    // second deletion.
    if (m_closed)
        return;
    m_closed = true;
    m_timer->stop();
    hide();
    m_closedReason.complete(reason);
    deleteLater();
}

void SnackBar::reposition()
{
    QWidget *window = parentWidget();
    if (!window)
        return;
    // The bar keeps 15 px on each side and is at most 640 wide, centred. In a 400-wide window it
    // is 370 wide. In a 1000-wide window it is 640 wide, at x = 180.
    const int width = qMax(0, qMin(window->width() - 2 * kSideMargin, kMaxWidth));
    // The label wraps, so the height is taken for the chosen width when the layout supports
    // height-for-width.
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                     : layout()->totalSizeHint().height();
    setGeometry((window->width() - width) / 2, window->height() - height - kBottomMargin - m_bottomInset, width, height);
}

void SnackBar::setBottomInset(int pixels)
{
    if (pixels == m_bottomInset)
        return;
    // The comparison uses the raw value, but the stored inset is clamped to at least 0.
    m_bottomInset = std::max(0, pixels);
    reposition();
}

} // namespace ostrel
