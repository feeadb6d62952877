#pragma once

// The overlay layer of one top-level window: snack bars, the side menu, modal bottom sheets
// and modal dialogs, drawn over everything else in the window. Sheets and dialogs are awaited for
// their answer; closing one without a button (Esc, a tap beside it, dragging a sheet away)
// answers none. Nothing here runs a nested event loop.
//
//   OverlayHost *host = OverlayHost::of(this);         // before any co_await
//   auto *content = new ColorPicker;                   // calls closeOverlay(this, color)
//   std::optional<QString> color = co_await host->showSheet<QString>(content);
//   host->showSnackBar(copy.chapterCopied);            // 4 s
//
// The host owns the content it is given and deletes it when the overlay closes: read from
// the content before closing it, or answer with what the caller needs.

#include "app/widgets/kit/answer.h"
#include "app/widgets/kit/modal_overlay.h"
#include "app/widgets/kit/side_menu_overlay.h"
#include "app/widgets/kit/snack_bar.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <optional>

class QWidget;

namespace ostrel {

class OverlayHost : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultSnackBarDuration{4000};

    // The host of the widget's top-level window, made on first use.
    static OverlayHost *of(QWidget *widget);

    QWidget *window() const { return m_window; }

    // Snack bars. A new one replaces the one showing.
    SnackBar *showSnackBar(const QString &text);
    SnackBar *showSnackBar(const QString &text, std::chrono::milliseconds duration);
    void hideSnackBar();
    SnackBar *currentSnackBar() const { return m_snackBar; }
    // How long a snack bar shows when no duration is given; 4 s unless a test changes it.
    std::chrono::milliseconds snackBarDuration() const { return m_snackBarDuration; }
    void setSnackBarDuration(std::chrono::milliseconds duration) { m_snackBarDuration = duration; }

    // Modal bottom sheet with the content; answers what the content closes it with.
    template <class T>
    QCoro::Task<std::optional<T>> showSheet(QWidget *content, SheetOptions options = {})
    {
        return awaitAnswer<T>(openSheet(content, options)->answer());
    }

    // Modal dialog with the content; answers what the content closes it with.
    template <class T>
    QCoro::Task<std::optional<T>> showDialog(QWidget *content, DialogOptions options = {})
    {
        return awaitAnswer<T>(openDialog(content, options)->answer());
    }

    // The same without waiting; the overlay's answer() can be awaited later.
    ModalOverlay *openSheet(QWidget *content, const SheetOptions &options = {});
    ModalOverlay *openDialog(QWidget *content, const DialogOptions &options = {});

    // The side menu with the content, sliding in from the start edge; answers what the
    // content closes it with (closeSideMenu). One at a time: an open menu closes first.
    template <class T>
    QCoro::Task<std::optional<T>> showSideMenu(QWidget *content, SideMenuOptions options = {})
    {
        return awaitAnswer<T>(openSideMenu(content, options)->answer());
    }
    SideMenuOverlay *openSideMenu(QWidget *content, const SideMenuOptions &options = {});
    // The open side menu, or nullptr (one that is sliding out counts as closed).
    SideMenuOverlay *sideMenu() const;

    // Open sheets and dialogs, the newest last.
    QList<ModalOverlay *> modals() const;
    ModalOverlay *topModal() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit OverlayHost(QWidget *window);
    ModalOverlay *track(ModalOverlay *overlay);
    void restack();

    QWidget *m_window;
    QList<QPointer<ModalOverlay>> m_modals;
    QPointer<SideMenuOverlay> m_sideMenu;
    QPointer<SnackBar> m_snackBar;
    std::chrono::milliseconds m_snackBarDuration = kDefaultSnackBarDuration;
    bool m_restackQueued = false;
};

} // namespace ostrel
