#pragma once

// The shell a user with an active profile works in ("home-screen"): five tabs (notes, Bible,
// bookmarks, reading chart, My page), each with its own page stack built at start and kept
// while the user changes tab; a navigation rail on windows at least 600 wide
// ("app-nav-rail", app_nav_rail.h) or a bottom bar on narrower ones ("app-bottom-nav"); the
// side menu; the back rules; and the opening of a verse that a tapped reminder handed over.
//
// The tab pages show their own menu button only on narrow windows (AppMenuScope); the side
// menu opens from any menu button at any depth, and by a drag from the window's left edge
// (over the rail too) or the tab page's left edge, only while the current tab shows its first
// page. Back (Esc, Alt+Left, the mouse's back button) pops
// the current tab's page, else goes to the Bible tab; on the Bible tab's first page it does
// nothing: back never closes the window. Esc never closes a page kept on Esc (the reader).
//
// The state and its rules live in HomeSession; this widget composes and lays out.

#include "app/screens/home/home_pages.h"
#include "app/screens/home/home_tab.h"
#include "app/screens/home/pending_verse_opener.h"
#include "app/services/updates/version_config_store.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;
class QStackedWidget;

namespace ostrel {

class AppBottomNav;
class AppNavRail;
class HomeSession;
class PageStack;
class PendingVerseOpener;
struct ScreenServices;

struct HomeInputs {
    std::function<void()> onLogout;
    HomePages pages; // empty parts: the app's own
    // For the administrator's version page (ConnectedAdminPage): the cloud's version document
    // (none offline) and the administrator address (none: the build's).
    VersionConfigStore versions;
    std::optional<QString> adminEmail;
};

class HomeScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideMinWidth = 600;
    static constexpr int kEdgeDragWidth = 20;
    static constexpr int kEdgeDragDistance = 32;

    // Works on `services`, which outlive it, and hands them on to its pages and readers.
    HomeScreen(const ScreenServices &services, HomeInputs inputs, QWidget *parent = nullptr);
    ~HomeScreen() override;

    const ScreenServices &services() const { return m_services; }
    const HomeInputs &inputs() const { return m_inputs; }
    HomeSession *session() const { return m_session; }
    HomeTab tab() const;
    bool isWide() const { return m_wide; }
    bool isAdmin() const;
    // The administrator flag in the services changed: handed on to the first pages built, which
    // show it (setAdmin(bool)); pages built later and readers read it from the services.
    void adminChanged();

    // A press on a tab's control: another tab becomes current; the current one returns to its
    // first page.
    void select(HomeTab tab);
    // The tab's page stack, built with its first page when first asked for or shown.
    PageStack *navigatorOf(HomeTab tab);
    bool canPopInTab() const;
    // A back request that reached the home screen.
    void handleBack();
    // The same from a key: Esc leaves a page kept on Esc (the reader) where it is.
    void handleBackKey(const QKeyEvent *event);
    void openMenu();
    // Opens the verse pending on the bus, if any, in the Bible tab.
    QCoro::Task<> openPendingVerse();

    AppNavRail *rail() const { return m_rail; }
    AppBottomNav *bottomNav() const { return m_bottom; }
    QWidget *tabContent() const;

signals:
    // A reminder's verse was opened in a reader on the Bible tab.
    void verseOpened(const VerseToOpen &verse);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    PageStack *ensureStack(HomeTab tab);
    void relayout();
    void showTab(HomeTab tab);
    bool filterEdgeDrag(QObject *watched, QEvent *event);

    const ScreenServices &m_services;
    HomeInputs m_inputs;
    HomeSession *m_session;
    PendingVerseOpener *m_opener;
    QWidget *m_body = nullptr;
    QWidget *m_divider = nullptr;
    QStackedWidget *m_tabs = nullptr;
    AppNavRail *m_rail = nullptr;
    AppBottomNav *m_bottom = nullptr;
    bool m_wide = false;
    bool m_laidOut = false;
    bool m_shownOnce = false;
    bool m_keyboardUp = false;
    // An edge drag under way: where it started, and the widget that had the press.
    bool m_edgeTracking = false;
    bool m_edgeSwallowing = false;
    QPoint m_edgeStart;
    QPointer<QWidget> m_edgePressed;
};

} // namespace ostrel
