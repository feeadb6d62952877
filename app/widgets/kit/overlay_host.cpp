/*
 * Keeps one overlay layer per top-level window: a QObject child of the window that opens snack
 * bars, the side menu, and sheets and dialogs on it, and keeps them raised above the window's
 * other children. Sheets and dialogs are tracked in opening order through guarded pointers and
 * pruned each time one emits finished; modals() filters out closed or destroyed entries, so its
 * last entry is the top modal. The host filters the window's events to resize the overlays with it
 * and to raise them again when a child is added.
 */
#include "app/widgets/kit/overlay_host.h"

#include <QEvent>
#include <QWidget>

namespace ostrel {

// Being a direct child of the window is what lets of() find this host again; the filter feeds
// eventFilter below.
OverlayHost::OverlayHost(QWidget *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("overlay-host"));
    window->installEventFilter(this);
}

OverlayHost *OverlayHost::of(QWidget *widget)
{
    if (!widget)
        return nullptr;
    QWidget *window = widget->window();
    // Only direct children are searched, so each window has its own host: the first call for a
    // window makes it, and later calls from any widget in that window return the same one.
    if (auto *host = window->findChild<OverlayHost *>(QString(), Qt::FindDirectChildrenOnly))
        return host;
    return new OverlayHost(window);
}

SnackBar *OverlayHost::showSnackBar(const QString &text)
{
    return showSnackBar(text, m_snackBarDuration);
}

SnackBar *OverlayHost::showSnackBar(const QString &text, std::chrono::milliseconds duration)
{
    // The showing bar is dismissed with the replaced reason before the new one exists, so only one
    // snack bar is ever tracked.
    if (m_snackBar)
        m_snackBar->dismiss(SnackBarClosedReason::replaced);
    m_snackBar = new SnackBar(m_window, text, duration);
    restack();
    return m_snackBar;
}

void OverlayHost::hideSnackBar()
{
    if (m_snackBar)
        m_snackBar->dismiss(SnackBarClosedReason::hidden);
}

ModalOverlay *OverlayHost::openSheet(QWidget *content, const SheetOptions &options)
{
    return track(ModalOverlay::openSheet(m_window, content, options));
}

ModalOverlay *OverlayHost::openDialog(QWidget *content, const DialogOptions &options)
{
    return track(ModalOverlay::openDialog(m_window, content, options));
}

SideMenuOverlay *OverlayHost::openSideMenu(QWidget *content, const SideMenuOptions &options)
{
    // Only a menu still open is dismissed; one already sliding out is left to finish on its own.
    if (SideMenuOverlay *open = sideMenu())
        open->dismiss();
    m_sideMenu = SideMenuOverlay::open(m_window, content, options);
    restack();
    return m_sideMenu;
}

SideMenuOverlay *OverlayHost::sideMenu() const
{
    return m_sideMenu && !m_sideMenu->isClosed() ? m_sideMenu.data() : nullptr;
}

ModalOverlay *OverlayHost::track(ModalOverlay *overlay)
{
    m_modals.append(overlay);
    // Each finished signal prunes every closed or destroyed entry, not only the sender; the host
    // as context drops the connection if the host goes first.
    connect(overlay, &ModalOverlay::finished, this, [this]() {
        m_modals.removeIf([](const QPointer<ModalOverlay> &m) { return !m || m->isClosed(); });
    });
    restack();
    return overlay;
}

QList<ModalOverlay *> OverlayHost::modals() const
{
    QList<ModalOverlay *> open;
    for (const QPointer<ModalOverlay> &m : m_modals) {
        if (m && !m->isClosed())
            open.append(m.data());
    }
    return open;
}

ModalOverlay *OverlayHost::topModal() const
{
    const QList<ModalOverlay *> open = modals();
    return open.isEmpty() ? nullptr : open.last();
}

// Overlays stay above the window's other children: the snack bar over the pages, the side
// menu over the snack bar, sheets and dialogs over both (a message shown under a sheet waits
// beneath its barrier; the menu's dialogs open over the menu).
void OverlayHost::restack()
{
    // Cleared before raising, so a child added during or after this pass can queue another one.
    m_restackQueued = false;
    if (m_snackBar)
        m_snackBar->raise();
    if (m_sideMenu)
        m_sideMenu->raise();
    // modals() lists the oldest first, so each raise puts a newer overlay above the older ones and
    // the newest ends on top.
    for (ModalOverlay *overlay : modals())
        overlay->raise();
}

bool OverlayHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Resize:
            // Only open sheets and dialogs are resized; they always cover the whole window rect.
            for (ModalOverlay *overlay : modals())
                overlay->setGeometry(m_window->rect());
            if (m_sideMenu)
                m_sideMenu->setGeometry(m_window->rect());
            if (m_snackBar)
                m_snackBar->reposition();
            break;
        case QEvent::ChildAdded:
            // A widget added to the window later would cover the overlays.
            if (!m_restackQueued && (m_snackBar || m_sideMenu || !modals().isEmpty())) {
                m_restackQueued = true;
                // Queued, so several children added before the event loop runs cause a single
                // restack, done after the new child is in place.
                QMetaObject::invokeMethod(this, &OverlayHost::restack, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
    }
    // The filter never swallows an event; the window still handles each one as usual.
    return QObject::eventFilter(watched, event);
}

} // namespace ostrel
