/*
 * Shows a side menu over a window: a full-window scrim that dims what lies beneath, and a panel
 * holding the caller's content that slides in from the start edge. open() builds the overlay and
 * calls present(), which covers the window, takes the focus and slides the panel in. One
 * QVariantAnimation drives m_share from 0 to 1 and back, and each of its values repositions the
 * panel and repaints the scrim. Every way of closing goes through finish(), which runs once: it
 * gives the input back to the window, completes the answer and slides out. When the slide-out
 * ends, the overlay deletes itself.
 */
#include "app/widgets/kit/side_menu_overlay.h"

#include "app/platform/system_appearance.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/kit/back_request.h"
#include "app/widgets/kit/focus_trap.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace ostrel {

// The overlay starts hidden, with its panel at share 0. Only present() shows it.
SideMenuOverlay::SideMenuOverlay(QWidget *window, QWidget *content, const SideMenuOptions &options)
    : QWidget(window), m_content(content), m_options(options), m_slide(new QVariantAnimation(this))
{
    setObjectName(options.objectName);
    setFocusPolicy(Qt::ClickFocus);
    m_panel = new QFrame(this);
    m_panel->setObjectName(options.objectName + QStringLiteral("-panel"));
    setThemeRole(m_panel, ThemeRole::sideMenu);
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (content)
        layout->addWidget(content, 1);

    m_slide->setDuration(int(kSlideDuration.count()));
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    // Every animated value moves the panel and repaints the scrim, so the panel's position and the
    // scrim's alpha stay tied to m_share.
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { setShare(value.toDouble()); });
    // When a slide ends, the window snapshot is no longer needed. After a slide-out, which only
    // finish() starts, the overlay deletes itself and its content with it.
    connect(m_slide, &QVariantAnimation::finished, this, [this] {
        dropBehind();
        if (m_closed)
            deleteLater();
    });
    // A theme change makes the snapshot out of date, because it shows the window in the old
    // colours. The snapshot is dropped and the overlay repaints live.
    ThemeScope::depend(this, [this](const ThemeData &) {
        dropBehind();
        update();
    });
    hide();
}

SideMenuOverlay::~SideMenuOverlay()
{
    // Gone with its window: whoever waits hears "no answer".
    m_answer.complete(std::nullopt);
}

// Walks up from the widget itself through its parents, so passing the overlay itself also finds
// it.
SideMenuOverlay *SideMenuOverlay::of(const QWidget *inside)
{
    for (const QWidget *w = inside; w; w = w->parentWidget()) {
        if (auto *menu = qobject_cast<const SideMenuOverlay *>(w))
            return const_cast<SideMenuOverlay *>(menu);
    }
    return nullptr;
}

SideMenuOverlay *SideMenuOverlay::open(QWidget *window, QWidget *content, const SideMenuOptions &options)
{
    // The options are copied, so reduced motion turns animation off for this menu only and leaves
    // the caller's options unchanged.
    SideMenuOptions effective = options;
    if (SystemAppearance().reducedMotion())
        effective.animate = false;
    auto *menu = new SideMenuOverlay(window, content, effective);
    menu->present();
    return menu;
}

QFrame *SideMenuOverlay::panel() const
{
    return m_panel;
}

bool SideMenuOverlay::isSliding() const
{
    return m_slide->state() == QAbstractAnimation::Running;
}

void SideMenuOverlay::finishSlide()
{
    // Moving the clock to the full duration sets the end value and ends the animation. The
    // finished handler then runs as it would at a natural end, including self-deletion after a
    // close.
    if (isSliding())
        m_slide->setCurrentTime(m_slide->duration());
}

void SideMenuOverlay::present()
{
    QWidget *window = parentWidget();
    if (window) {
        // The focused widget is remembered so that finish() can give the focus back to it.
        // m_focusBefore is a QPointer, so it becomes null if that widget is deleted meanwhile.
        m_focusBefore = window->focusWidget();
        setGeometry(window->rect());
    }
    // At share 0 the panel sits just outside the start edge, so the first frame shows it out of
    // sight.
    placePanel();
    // While it slides in, the window beneath is this picture: each frame then paints the
    // scrim and the panel, not every page under them again.
    if (window && m_options.animate) {
        m_behind = window->grab();
        // The snapshot covers every pixel, so Qt need not paint the widgets beneath before each
        // frame.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QWidget::show();
    raise();
    setFocus(Qt::OtherFocusReason);
    slideTo(1);
}

// Stopping first lets a close that comes mid-slide-in reverse from the current share, not from an
// end.
void SideMenuOverlay::slideTo(double share)
{
    m_slide->stop();
    if (share < m_share)
        dropBehind(); // what is beneath may change as it slides out (a page opened)
    // Without animation the share jumps to its target. The self-deletion that the finished handler
    // would perform happens here instead.
    if (!m_options.animate) {
        setShare(share);
        if (m_closed)
            deleteLater();
        return;
    }
    m_slide->setStartValue(m_share);
    m_slide->setEndValue(share);
    // A slide that starts part of the way takes its share of the time.
    m_slide->setDuration(qMax(1, qRound(kSlideDuration.count() * qAbs(share - m_share))));
    m_slide->start();
}

void SideMenuOverlay::dropBehind()
{
    if (m_behind.isNull())
        return;
    m_behind = QPixmap();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    update();
}

void SideMenuOverlay::setShare(double share)
{
    m_share = share;
    placePanel();
    update();
}

void SideMenuOverlay::placePanel()
{
    // The panel is as wide as the options ask, but leaves at least kMinEndGap of scrim to tap. In
    // a 320-wide window, min(304, 320 − 56) = 264. The width never goes below 0.
    const int width = qMax(0, qMin(m_options.width, this->width() - kMinEndGap));
    const int shown = qRound(width * m_share);
    // At share 0.5 with width 264 in a 320 window, 132 px show. Left-to-right gives x = 132 − 264
    // = −132. Right-to-left gives x = 320 − 132 = 188.
    const int x = layoutDirection() == Qt::RightToLeft ? this->width() - shown : shown - width;
    m_panel->setGeometry(x, 0, width, height());
}

bool SideMenuOverlay::requestClose()
{
    // Returns false when the menu is already closing or when the content's back guard refuses.
    // Nothing changes in either case.
    if (m_closed || !backAllowed(m_content))
        return false;
    finish(std::nullopt);
    return true;
}

void SideMenuOverlay::closeWith(std::any answer)
{
    finish(std::move(answer));
}

void SideMenuOverlay::dismiss()
{
    finish(std::nullopt);
}

void SideMenuOverlay::finish(Answer answer)
{
    // The m_closed flag makes every close path run once: the answer completes once and finished is
    // emitted once.
    if (m_closed)
        return;
    m_closed = true;
    // While it slides out the window underneath takes the input again.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Focus goes back to the widget that had it before the menu opened, if it is still alive and
    // visible. Otherwise focus held inside the menu is cleared, so it does not stay on a widget
    // that is about to go.
    if (m_focusBefore && m_focusBefore->isVisible())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    else if (hasFocus() || isAncestorOf(window()->focusWidget()))
        clearFocus();
    // The answer completes before the slide-out starts, so a caller awaiting it may resume while
    // the panel is still moving.
    m_answer.complete(std::move(answer));
    emit finished();
    slideTo(0);
}

void SideMenuOverlay::paintEvent(QPaintEvent *)
{
    QColor scrim = argbColor(themeOf(this).modal.barrier);
    // The scrim fades in step with the panel: at share 0.5 it has half the theme's barrier alpha.
    scrim.setAlphaF(scrim.alphaF() * m_share);
    QPainter painter(this);
    if (!m_behind.isNull())
        painter.drawPixmap(0, 0, m_behind);
    painter.fillRect(rect(), scrim);
}

void SideMenuOverlay::keyPressEvent(QKeyEvent *event)
{
    if (isBackRequest(event)) {
        requestClose();
        event->accept();
        return;
    }
    // Ignored keys go on to the parent, the window.
    event->ignore();
}

void SideMenuOverlay::mousePressEvent(QMouseEvent *event)
{
    // Every press is accepted, so clicks on the scrim never reach the window beneath while the
    // menu is open.
    event->accept();
    if (isBackRequest(event)) {
        requestClose();
        return;
    }
    // A tap counts only when both the press and the release are left-button clicks outside the
    // panel. A drag that starts in the panel and ends on the scrim does not close the menu.
    m_scrimPressed = event->button() == Qt::LeftButton && !m_panel->geometry().contains(event->position().toPoint());
}

void SideMenuOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool tapped = m_scrimPressed && event->button() == Qt::LeftButton &&
                        !m_panel->geometry().contains(event->position().toPoint());
    m_scrimPressed = false;
    if (tapped)
        requestClose();
}

void SideMenuOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A null snapshot has size 0 × 0 and never matches. dropBehind() then returns at once.
    if (m_behind.deviceIndependentSize().toSize() != size())
        dropBehind(); // the window changed size: the picture no longer fits
    placePanel();
}

// Tab and Shift+Tab stay inside the menu.
bool SideMenuOverlay::focusNextPrevChild(bool next)
{
    // Focus movement is handed to moveFocusWithin, limited to this overlay.
    return moveFocusWithin(this, next);
}

bool closeSideMenu(QWidget *inside, std::any answer)
{
    // Finds the nearest enclosing menu by walking up the parents. If there is none, the function
    // returns false and nothing happens.
    SideMenuOverlay *menu = SideMenuOverlay::of(inside);
    if (!menu)
        return false;
    menu->closeWith(std::move(answer));
    return true;
}

bool dismissSideMenu(QWidget *inside)
{
    // Closes through dismiss(), so the content's back guard is not asked.
    SideMenuOverlay *menu = SideMenuOverlay::of(inside);
    if (!menu)
        return false;
    menu->dismiss();
    return true;
}

} // namespace ostrel
