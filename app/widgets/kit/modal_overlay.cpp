/*
 * Shows a sheet or a dialog as a panel on a barrier widget that covers the whole window, and hands
 * the result to whoever awaits the overlay's answer. openSheet and openDialog build the panel, put
 * the content in it and call present, which covers the window, lays out the panel, raises it and
 * moves the focus in. Every close goes through finish, which hides the overlay, gives the focus
 * back, completes the answer and schedules deletion. Back keys, barrier taps and drags go through
 * requestClose, which asks the content's guard first; closeWith and dismiss do not ask it. The
 * panel is laid out again on resize, on extent or drag changes, and on its own layout requests.
 */
#include "app/widgets/kit/modal_overlay.h"

#include "app/theme/theme_roles.h"
#include "app/widgets/kit/back_request.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace ostrel {

namespace {
// Height of the row that holds the drag handle; the 32×4 handle sits centred in it.
constexpr int kHandleZoneHeight = 48;
// A sheet without sizes closes when it is dragged down past this share of its panel height: on a
// 400 px panel, that means more than 140 px.
constexpr double kDragCloseShare = 0.35; // of the sheet's height
constexpr int kDialogPreferredWidth = 360;
} // namespace

// The panel takes every press that its content leaves, so that a press on the panel is
// never taken for a tap on the barrier; a sheet's panel can be dragged down.
class ModalPanel : public QFrame {
public:
    explicit ModalPanel(ModalOverlay *overlay) : QFrame(overlay), m_overlay(overlay) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        // The mouse back button closes the overlay from the panel as it does from the barrier,
        // still through the guard.
        if (isBackRequest(event)) {
            m_overlay->requestClose();
            return;
        }
        if (event->button() == Qt::LeftButton && m_overlay->m_kind == ModalOverlay::Kind::sheet &&
            m_overlay->m_sheet.enableDrag) {
            m_dragStart = event->globalPosition().y();
            m_startExtent = m_overlay->m_extent;
            m_dragging = true;
        }
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        event->accept();
        if (!m_dragging)
            return;
        const double moved = event->globalPosition().y() - m_dragStart;
        if (const auto &sizes = m_overlay->m_sheet.sizes) {
            const double height = qMax(1, m_overlay->height());
            // Dragging up grows the extent: on an 800 px overlay, dragging 200 px down from extent
            // 0.6 gives 0.35, kept between 0 and the largest size.
            m_overlay->setExtent(qBound(0.0, m_startExtent - moved / height, sizes->max));
            return;
        }
        m_overlay->setDragOffset(qMax(0, qRound(moved)));
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (!m_dragging || event->button() != Qt::LeftButton)
            return;
        m_dragging = false;
        if (const auto &sizes = m_overlay->m_sheet.sizes) {
            // It stays where it is let go; at its least height or below it closes.
            if (m_overlay->m_extent <= sizes->min && !m_overlay->requestClose())
                m_overlay->setExtent(sizes->min);
            return;
        }
        const bool farEnough = m_overlay->m_dragOffset > height() * kDragCloseShare;
        // A short drag, or a close the guard refuses, slides the panel back to its place.
        if (!farEnough || !m_overlay->requestClose())
            m_overlay->setDragOffset(0);
    }

private:
    ModalOverlay *m_overlay;
    double m_dragStart = 0;
    double m_startExtent = 0;
    bool m_dragging = false;
};

ModalOverlay::ModalOverlay(QWidget *window, QWidget *content, Kind kind, const QString &name,
                           bool barrierDismissible)
    : QWidget(window), m_kind(kind), m_content(content), m_barrierDismissible(barrierDismissible)
{
    setObjectName(name);
    setThemeRole(this, ThemeRole::modalBarrier);
    // A press on the barrier takes the keyboard focus, so back keys then reach keyPressEvent.
    setFocusPolicy(Qt::ClickFocus);
    m_panel = new ModalPanel(this);
    m_panel->setObjectName(name + QStringLiteral("-panel"));
    setThemeRole(m_panel, kind == Kind::sheet ? ThemeRole::sheet : ThemeRole::dialog);
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Watching the panel's layout requests lets eventFilter resize the panel when its content's
    // size hints change.
    m_panel->installEventFilter(this);
    hide();
}

ModalOverlay::~ModalOverlay()
{
    // Gone with its window: whoever waits hears "no answer".
    m_answer.complete(std::nullopt);
}

ModalOverlay *ModalOverlay::of(const QWidget *inside)
{
    // Walks up from the widget itself, so any widget inside an overlay's content finds that
    // overlay; returns nullptr when there is none.
    for (const QWidget *w = inside; w; w = w->parentWidget()) {
        if (auto *overlay = qobject_cast<const ModalOverlay *>(w))
            return const_cast<ModalOverlay *>(overlay);
    }
    return nullptr;
}

ModalOverlay *ModalOverlay::openSheet(QWidget *window, QWidget *content, const SheetOptions &options)
{
    auto *overlay = new ModalOverlay(window, content, Kind::sheet, options.objectName, options.barrierDismissible);
    // The options are stored whole: layoutPanel and the panel's drag code later read sizes,
    // maxWidth, scrollControlled and enableDrag from them.
    overlay->m_sheet = options;
    if (options.sizes)
        overlay->m_extent = options.sizes->initial;
    auto *layout = static_cast<QVBoxLayout *>(overlay->m_panel->layout());
    if (options.showDragHandle) {
        auto *zone = new QWidget(overlay->m_panel);
        zone->setFixedHeight(kHandleZoneHeight);
        auto *zoneLayout = new QVBoxLayout(zone);
        zoneLayout->setContentsMargins(0, 0, 0, 0);
        auto *handle = new QFrame(zone);
        handle->setObjectName(options.objectName + QStringLiteral("-handle"));
        setThemeRole(handle, ThemeRole::dragHandle);
        handle->setFixedSize(32, 4);
        zoneLayout->addWidget(handle, 0, Qt::AlignCenter);
        layout->addWidget(zone);
    }
    if (options.cornerRadius) {
        // The #objectName selector limits the rule to the panel and keeps it off the content's
        // widgets; only the top corners are rounded.
        overlay->m_panel->setStyleSheet(
            QStringLiteral("#%1 { border-top-left-radius: %2px; border-top-right-radius: %2px; }")
                .arg(overlay->m_panel->objectName())
                .arg(*options.cornerRadius));
    }
    if (content)
        layout->addWidget(content, 1);
    overlay->present();
    return overlay;
}

ModalOverlay *ModalOverlay::openDialog(QWidget *window, QWidget *content, const DialogOptions &options)
{
    auto *overlay = new ModalOverlay(window, content, Kind::dialog, options.objectName, options.barrierDismissible);
    overlay->m_dialog = options;
    if (content)
        overlay->m_panel->layout()->addWidget(content);
    overlay->present();
    return overlay;
}

QFrame *ModalOverlay::panel() const
{
    return m_panel;
}

void ModalOverlay::present()
{
    QWidget *window = parentWidget();
    if (window) {
        m_focusBefore = window->focusWidget();
        // Covers the whole window, so presses outside the panel land on the barrier.
        setGeometry(window->rect());
    }
    layoutPanel();
    QWidget::show();
    raise();
    // Content that names where typing starts (a field, the current choice) gets the keys.
    if (m_content && m_content->focusProxy())
        m_content->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

bool ModalOverlay::requestClose()
{
    // Returns false after a close or when the content's guard refuses, which lets the drag code
    // spring the panel back.
    if (m_closed || !backAllowed(m_content))
        return false;
    finish(std::nullopt);
    return true;
}

void ModalOverlay::closeWith(std::any answer)
{
    finish(std::move(answer));
}

void ModalOverlay::dismiss()
{
    finish(std::nullopt);
}

void ModalOverlay::finish(Answer answer)
{
    // A second call returns at once, so the answer is completed and finished is emitted only once.
    if (m_closed)
        return;
    m_closed = true;
    hide();
    // Only a widget that is still visible gets the focus back.
    if (m_focusBefore && m_focusBefore->isVisible())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    m_answer.complete(std::move(answer));
    emit finished();
    // Later: the close may come from inside the content (one of its buttons).
    deleteLater();
}

void ModalOverlay::layoutPanel()
{
    if (!m_panel)
        return;
    const QRect area = rect();
    QLayout *layout = m_panel->layout();
    if (m_kind == Kind::sheet && m_sheet.sizes) {
        const int width = qMin(area.width(), m_sheet.maxWidth);
        // With sizes, the height is the extent's share of the overlay: extent 0.5 on 800 px gives
        // 400 px, centred across and resting on the bottom edge.
        const int height = qRound(area.height() * m_extent);
        m_panel->setGeometry((area.width() - width) / 2, area.height() - height, width, height);
        return;
    }
    if (m_kind == Kind::sheet) {
        const int width = qMin(area.width(), m_sheet.maxWidth);
        const int hint = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                     : layout->totalSizeHint().height();
        // A sheet that is not scroll-controlled is capped at 9/16 of the window height: 450 px of
        // an 800 px window.
        const int maxHeight = m_sheet.scrollControlled ? area.height() : area.height() * 9 / 16;
        const int height = qMin(qMax(hint, layout->totalMinimumSize().height()), maxHeight);
        m_panel->setGeometry((area.width() - width) / 2, area.height() - height + m_dragOffset, width, height);
        return;
    }
    // A dialog leaves at least 40 px on each side, is capped at the max width in its options, and
    // never goes below 0.
    const int maxWidth = qMax(0, qMin(m_dialog.maxWidth, area.width() - 80));
    // Wrapped text hints narrow: give the content a comfortable width within the bounds.
    const int preferred = qMax(layout->totalSizeHint().width(), kDialogPreferredWidth);
    // The lower bound is minWidth unless the window is narrower, so the minimum never exceeds the
    // maximum: with maxWidth 280 and minWidth 300, the width is 280.
    const int width = qBound(qMin(m_dialog.minWidth, maxWidth), preferred, maxWidth);
    const int hint = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                 : layout->totalSizeHint().height();
    // Leaves 24 px above and below; taller content gets only that height.
    const int height = qMin(hint, qMax(0, area.height() - 48));
    m_panel->setGeometry((area.width() - width) / 2, (area.height() - height) / 2, width, height);
}

void ModalOverlay::setExtent(double extent)
{
    m_extent = extent;
    layoutPanel();
}

void ModalOverlay::setDragOffset(int offset)
{
    m_dragOffset = offset;
    layoutPanel();
}

void ModalOverlay::keyPressEvent(QKeyEvent *event)
{
    if (isBackRequest(event)) {
        // Accepted even when the guard refuses, so the back key does not reach the page
        // underneath.
        requestClose();
        event->accept();
        return;
    }
    event->ignore();
}

void ModalOverlay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (isBackRequest(event)) {
        requestClose();
        return;
    }
    // Only a left press on the barrier is remembered; ModalPanel accepts the presses on the panel,
    // so they never get here.
    m_barrierPressed = event->button() == Qt::LeftButton;
}

void ModalOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool tapped = m_barrierPressed && event->button() == Qt::LeftButton &&
                        !m_panel->geometry().contains(event->position().toPoint());
    m_barrierPressed = false;
    if (tapped && m_barrierDismissible)
        requestClose();
}

void ModalOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPanel();
}

bool ModalOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // The panel's content asked for a new layout after a size hint changed, so the panel's
    // geometry is worked out again.
    if (watched == m_panel && event->type() == QEvent::LayoutRequest)
        layoutPanel();
    return QWidget::eventFilter(watched, event);
}

// Tab and Shift+Tab stay inside the sheet or dialog.
bool ModalOverlay::focusNextPrevChild(bool next)
{
    // Walks the focus chain as moveFocusWithin does, with the overlay as the container: when the
    // focus is outside, the walk starts from the overlay, and it returns true even when nothing
    // inside takes the focus.
    QWidget *start = window()->focusWidget();
    if (!start || (start != this && !isAncestorOf(start)))
        start = this;
    QWidget *candidate = start;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        const bool inside = candidate == this || isAncestorOf(candidate);
        if (inside && candidate != this && candidate->isVisible() && candidate->isEnabled() &&
            (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate && candidate != start);
    return true;
}

bool dismissOverlay(QWidget *inside)
{
    // Closes without asking the guard and with no answer; returns false when the widget is not
    // inside an overlay.
    ModalOverlay *overlay = ModalOverlay::of(inside);
    if (!overlay)
        return false;
    overlay->dismiss();
    return true;
}

} // namespace ostrel
