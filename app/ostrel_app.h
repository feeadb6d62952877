#pragma once

// The app's entry routine and root object.
//
//   int main(int argc, char **argv) { return ostrel::ostrelMain(argc, argv); }
//
// The entry routine starts the cloud back end once ("Firebase initialized successfully", or
// "Firebase not configured, running in offline mode: " and why; then the whole run is
// offline) and runs the root. The root owns the app-wide services (OstrelAppState), starts
// them, and shows in its window, as the first page of its top-level page stack, the screen the
// state asks for: the splash while starting, the error page, the language and welcome steps,
// profile selection, or the home screen inside the launch prompts. The page is replaced only
// when the kind of screen changes, so stacks, forms and prompts survive every rebuild. Around
// everything in the window: the theme (changing over 200 ms), the reading text scale and the
// UI language.
//
// With --quit-after-first-chapter the program ends once the chapter the home screen reopens is
// drawn, printing the time from the process's start to home drawn and to that chapter; where no
// chapter opens, it ends at the first screen after the splash and says which.
//
// One Ostrel runs per data folder: a second start hands its arguments to the running one and
// ends (app/platform/single_instance.h). SIGTERM, SIGHUP and SIGINT quit as closing the window
// does (app/platform/quit_signals.h); the window's hiding and the quit both write a reading
// position still waiting for its quiet time.

#include "app/ostrel_app_state.h"
#include "app/screens/home/home_pages.h"
#include "app/screens/screen_services.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

namespace ostrel {

class HomeScreen;
class LaunchPrompts;
class PageStack;
class ReaderScreen;
class VerseNotifications;
class VerseOpenBus;

class OstrelApp : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString storeFolder;               // empty: the preferences store's default folder
        CloudApp *cloud = nullptr;         // the cloud back end the entry started; none: offline
        std::optional<QString> adminEmail; // none: the build's administrator address
        BibleService *bible = nullptr;     // none: the shared Bible text
        std::function<void(bool signedIn)> recordUsage; // none: the usage ping
        std::chrono::milliseconds cloudStartLimit{2000};
        HomePages pages;                              // empty: the app's own pages and menu
        VerseNotifications *notifications = nullptr;  // none: the shared reminders
        VerseOpenBus *bus = nullptr;                  // none: the shared verse-open bus
        // This start's own arguments: the verse of a reminder that started the app
        // ("--notification-payload=...") opens once home shows, whatever the notification
        // service does.
        QStringList arguments;
    };

    explicit OstrelApp(Options options, QObject *parent = nullptr);
    ~OstrelApp() override;

    // Shows the window on the splash, hands a reminder's verse among the start's arguments to
    // the verse-open bus and starts the start-up sequence without waiting.
    void start();

    // Arguments a later start of the program handed over: the window comes to the front, and a
    // clicked reminder's verse ("--notification-payload=...") goes to the verse-open bus.
    void takeHandedOverArguments(const QStringList &arguments);

    QWidget *window() const { return m_window; }
    OstrelAppState &state() { return *m_state; }
    ProfileService &profiles() { return m_state->profiles(); }
    bool firebaseReady() const { return m_state->firebaseReady(); }

    // The kind of screen shown and its page (the first page of the top-level stack).
    RootScreen screen() const { return m_screen; }
    QWidget *page() const;
    PageStack *stack() const { return m_stack; }
    HomeScreen *home() const;
    LaunchPrompts *prompts() const;
    // The reader the Bible tab shows on top, if any.
    ReaderScreen *reader() const;
    // Whether the home screen shown will open a chapter by itself (the last place read, or a
    // reminder's verse).
    bool chapterWillOpen() const;

signals:
    // A screen's first frame, this many milliseconds after the process started.
    void screenDrawn(RootScreen screen, double milliseconds);
    // The first chapter opened on the home screen is on screen (or could not be opened).
    void firstChapterDrawn(double milliseconds, bool shown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void applyLook(bool first);
    QWidget *buildPage(RootScreen screen);
    QWidget *buildHome();
    void watchFirstChapter();
    void watchDrawn(QWidget *page, RootScreen screen);
    void prepareWhileSplashShows();
    // Says, once, over the first page after the splash, where stored data that could not be read
    // was kept aside.
    void tellKeptAside();
    // A stored translation that could not be read at start: said once, in a snack bar.
    void tellUnreadableTranslation();
    // Every reminder's verse among the arguments goes to the verse-open bus.
    void openReminderVerses(const QStringList &arguments);

    Options m_options;
    OstrelAppState *m_state;
    // The one handle every screen works on; filled when home is built, its administrator flag
    // kept current at each change of the state.
    ScreenServices m_services;
    QWidget *m_window;
    PageStack *m_stack = nullptr;
    RootScreen m_screen = RootScreen::splash;
    QPointer<QWidget> m_page;
    QPointer<HomeScreen> m_home;
    QPointer<LaunchPrompts> m_prompts;
    // What the window shows, so a rebuild changes only what differs.
    bool m_dark = false;
    double m_textScale = 0;
    std::optional<UiLanguage> m_language;
    bool m_systemDark = false;
    bool m_reducedMotion = false;
    bool m_keptAsideTold = false;
    bool m_notificationsPrepared = false;
    bool m_chapterReported = false; // the first chapter of this home screen was reported
    bool m_returning = false;       // a store was there before this run opened one
};

// The program's entry routine: answers "--help", and ends with 1 when no window can be opened
// (no display), before it touches any data; otherwise runs the app until its window closes.
// Gives the exit status.
int ostrelMain(int argc, char **argv);

} // namespace ostrel
