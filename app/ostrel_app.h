#pragma once

// The app's entry routine and root object. For now they open the reader straight away: on the
// stored reading position of the first local profile (a "Reader" profile is made when there is
// none), in the stored UI language and theme, in a window titled "Ostrel" that fits the
// screen's work area (at most 1280 x 720) and stands in its middle. The start-up sequence with
// its first-run steps and the home screen take their place later.
//
//   int main(int argc, char **argv) { return ostrel::ostrelMain(argc, argv); }
//
// With --quit-after-first-chapter the program ends once the first chapter is drawn and prints
// how long that took from the start of the process.
//
// One Ostrel runs per data folder: a second start hands its arguments to the running one and
// ends (app/platform/single_instance.h). SIGTERM, SIGHUP and SIGINT quit as closing the window
// does (app/platform/quit_signals.h).

#include "app/services/settings/app_settings.h"
#include "app/services/profiles/profile_service.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;

namespace ostrel {

class PageStack;
class ReaderScreen;

class OstrelApp : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString storeFolder; // empty: the preferences store's default folder
    };

    explicit OstrelApp(Options options, QObject *parent = nullptr);
    ~OstrelApp() override;

    // Loads settings and profiles, applies the look, and shows the reader; or, when the stored
    // profiles cannot be read, a page that says so (nothing stored is changed).
    QCoro::Task<> start();

    // Arguments a later start of the program handed over: the window comes to the front, and a
    // clicked reminder's verse ("--notification-payload=...") goes to the verse-open bus.
    void takeHandedOverArguments(const QStringList &arguments);

    QWidget *window() const { return m_window; }
    ReaderScreen *reader() const;
    ProfileService &profiles() { return m_profiles; }

signals:
    // The first chapter is on screen (or could not be opened), after this many milliseconds of
    // the process's life.
    void firstChapterDrawn(double milliseconds, bool shown);
    // The start failed; the window says why.
    void startFailed(const QString &reason);

private:
    QCoro::Task<> chooseProfile();
    QCoro::Task<> openReader();
    void showFailure(const QString &reason);
    void applyLook();
    void watchFirstChapter();

    Options m_options;
    AppSettings m_settings;
    ProfileService m_profiles;
    QWidget *m_window;
    QPointer<PageStack> m_stack;
    bool m_firstDrawn = false;
};

// The program's entry routine: runs the app until its window closes; gives the exit status.
int ostrelMain(int argc, char **argv);

} // namespace ostrel
