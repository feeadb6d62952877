// The launch prompts, the version page and the daily-verse settings:
// - home's first frame with and without the prompts around it (cold: a new window each round);
// - the version page filled from a fetched document, until it is painted;
// - a change on the settings page, until it is shown (before its save);
// - rescheduling eight times a day (56 reminders) on a stand-in notification service.
// Run on the offscreen platform: QT_QPA_PLATFORM=offscreen build/bench/bench_updates

#include "bench/bench_support.h"
#include "bench/widget_bench.h"

#include "app/platform/cloud/cloud_store.h"
#include "app/platform/notifications/notification_scheduler.h"
#include "app/screens/admin/admin_screen.h"
#include "app/screens/admin/admin_session.h"
#include "app/screens/admin/connected_admin_page.h"
#include "app/screens/launch_prompts/launch_prompts.h"
#include "app/screens/verse_notification_settings/verse_notification_settings_screen.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/reminders/daily_verse_picker.h"
#include "app/services/reminders/verse_notifications.h"
#include "app/services/reminders/verse_open_bus.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>

using namespace ostrel;

namespace {

// Each figure is the median of this many rounds; the first-frame bench opens twice as many
// windows, one plain and one with the prompts per round.
constexpr int kRounds = 15;

// The version document, answered at once.
class DocumentStore : public CloudStore {
public:
    // Empty unless filled, and the same fields go back for every path asked for.
    CloudValue::Map fields;
    // Counts getDocument calls; firstFrame reads it before and after the frame to see how many
    // reads fell before the first paint.
    int reads = 0;
    // Answers any path with a document, never with nothing, and without suspending, so the caller
    // goes on in the same turn.
    QCoro::Task<std::optional<CloudDocument>> getDocument(QString path) override
    {
        ++reads;
        co_return CloudDocument{path, fields};
    }
    // Lists nothing and drops every write: only single reads are served.
    QCoro::Task<QList<CloudDocument>> listDocuments(QString, Deadline) override { co_return {}; }
    QCoro::Task<> commit(CloudWriteBatch) override { co_return; }
};

// A notification service that only keeps what it is given.
class KeepingScheduler : public NotificationScheduler {
public:
    // Keyed by id, so scheduling an id again replaces its entry; the reschedule bench prints the
    // size as the count of reminders.
    QMap<int, ScheduledNotification> scheduled;
    // Always reports success and no launch payload, so nothing waits on a platform service.
    QCoro::Task<bool> initialize(NotificationSettings, TapHandler) override { co_return true; }
    QCoro::Task<std::optional<QString>> launchPayload() override { co_return std::nullopt; }
    QCoro::Task<> schedule(ScheduledNotification notification) override
    {
        scheduled.insert(notification.id, notification);
        co_return;
    }
    QCoro::Task<> cancelAll() override
    {
        scheduled.clear();
        co_return;
    }
};

// Ignores the random source and returns the same verse in whatever translation is asked for.
class FixedPicker : public DailyVersePicker {
public:
    QCoro::Task<std::optional<DailyVerse>> pick(RandomSource &, QString translation) override
    {
        co_return DailyVerse{translation, QStringLiteral("psa"), QStringLiteral("Psalms"), 23, QStringLiteral("1"),
                             QStringLiteral("The Lord is my shepherd")};
    }
};

// A stand-in for home: a bar and a few hundred labels, enough to make a frame cost something.
QWidget *homeStandIn()
{
    // The labels are made without a parent; addWidget gives them home as their parent.
    auto *home = new QWidget;
    auto *column = new QVBoxLayout(home);
    for (int i = 0; i < 300; ++i)
        column->addWidget(new QLabel(QStringLiteral("%1 In the beginning, God created the heavens and the earth.").arg(i)));
    return home;
}

// Milliseconds from showing a new window to the end of home's first paint.
double firstFrame(bool withPrompts, VerseNotifications &reminders, DocumentStore &store, const QString &folder,
                  int *readsBeforeFrame)
{
    // On the stack: at return it is destroyed with home and any prompts in it, so every round
    // starts cold.
    QWidget window;
    bench::prepareWindow(window, 1280, 800);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget *home = homeStandIn();
    // Counts paint events reaching home through the event filter; the first one ends the timing.
    bench::PaintCounter painted;
    home->installEventFilter(&painted);
    QElapsedTimer timer;
    // Started before the prompts are made, so their construction is part of the figure.
    timer.start();
    // With prompts, home is handed to LaunchPrompts, which gets the version store over this
    // DocumentStore, the reminders, the folder and the "windows" platform.
    if (withPrompts) {
        layout->addWidget(new LaunchPrompts(UiLanguage::en, home,
                                            {VersionConfigStore(&store), &reminders, folder, QStringLiteral("windows")}));
    } else {
        layout->addWidget(home);
    }
    // Taken after construction, so only reads made between show and the first paint are counted.
    const int readsBefore = store.reads;
    window.show();
    // Spins without waiting for events until home has been painted once.
    while (painted.paints == 0)
        QCoreApplication::processEvents();
    // Read at the first paint, before the extra passes below, which do not count.
    const double ms = timer.nsecsElapsed() / 1e6;
    *readsBeforeFrame += store.reads - readsBefore;
    // Lets the prompts' sequence end before the window goes.
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    return ms;
}

void benchFirstFrame(const QString &folder)
{
    DocumentStore store; // no document for this platform: the sequence goes on to the reschedule
    auto scheduler = std::make_shared<KeepingScheduler>();
    FixedPicker picker;
    VerseOpenBus bus;
    VerseNotifications reminders({scheduler, folder, &picker, &bus, {}, [] { return QStringLiteral("UTC"); }});
    int readsBeforeFrame = 0;
    std::vector<double> plain, wrapped;
    for (int i = 0; i < kRounds; ++i) {
        // Plain and wrapped rounds alternate and share one store and one reminders object, so the
        // read count adds up over all windows.
        plain.push_back(firstFrame(false, reminders, store, folder, &readsBeforeFrame));
        wrapped.push_back(firstFrame(true, reminders, store, folder, &readsBeforeFrame));
    }
    std::printf("home's first frame (cold, 300 labels): median %.2f ms without the prompts, %.2f ms with them; "
                "version reads before the frame: %d (target: nothing added)\n",
                bench::median(plain), bench::median(wrapped), readsBeforeFrame);
}

void benchVersionPage()
{
    DocumentStore store;
    CloudValue::Map platforms;
    // Every tracked platform gets the same entry.
    for (const QString &platform : trackedPlatforms())
        platforms.insert(platform, CloudValue::Map{{QStringLiteral("latest"), QStringLiteral("1.0.4")},
                                                   {QStringLiteral("minimum"), QStringLiteral("1.0.2")},
                                                   {QStringLiteral("force"), true},
                                                   {QStringLiteral("storeUrl"), QStringLiteral("https://example.org")}});
    // Built once; each round below works on a copy.
    const VersionConfig config = VersionConfig::fromMap(CloudValue::Map{
        {QStringLiteral("platforms"), platforms},
        {QStringLiteral("notes"), CloudValue::Map{{QStringLiteral("en"), QStringLiteral("Faster search.\nA chart.")}}}});
    AuthService auth;
    QWidget window;
    bench::prepareWindow(window, 1280, 800);
    auto *layout = new QVBoxLayout(&window);
    auto *page = new ConnectedAdminPage(true, auth, VersionConfigStore(&store), QString());
    layout->addWidget(page);
    // No one is signed in here: show the editor as the administrator would see it.
    page->findChild<QWidget *>(QStringLiteral("admin-editor"))->show();
    window.show();
    // Lets the page settle before timing, so the first round does not carry its setup.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    std::vector<double> filled;
    for (int i = 0; i < kRounds; ++i) {
        VersionConfig round = config;
        // A different latest version each round (1.0.10 for round 0 up to 1.0.24 for round 14), so
        // no fill repeats the previous one.
        round.platforms[QStringLiteral("windows")].latest = QStringLiteral("1.0.%1").arg(10 + i);
        QElapsedTimer timer;
        timer.start();
        // Fill then a synchronous repaint: the figure covers both, with no event-loop pass
        // between.
        page->screen()->fill(round);
        window.repaint();
        filled.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("version page filled from a fetched document and painted: median %.2f ms (target < 30 ms)\n",
                bench::median(filled));
}

void benchSettingsChange(const QString &folder)
{
    auto scheduler = std::make_shared<KeepingScheduler>();
    FixedPicker picker;
    VerseOpenBus bus;
    VerseNotifications reminders({scheduler, folder, &picker, &bus, {}, [] { return QStringLiteral("UTC"); }});
    QWidget window;
    bench::prepareWindow(window, 1280, 800);
    auto *layout = new QVBoxLayout(&window);
    auto *screen = new VerseNotificationSettingsScreen(UiLanguage::en, {&reminders, folder});
    layout->addWidget(screen);
    window.show();
    // Waits until the session has loaded the preferences; the rounds below read and change them.
    while (!screen->session()->prefs())
        QCoreApplication::processEvents();
    std::vector<double> shown;
    for (int i = 0; i < kRounds; ++i) {
        VerseNotificationPrefs next = *screen->session()->prefs();
        // Flipped each round, so every update differs from the current state.
        next.customTimes = !next.customTimes;
        next.times = {{6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 0}, {13, 0}};
        QElapsedTimer timer;
        timer.start();
        auto updating = screen->session()->update(next); // shows at once; the save waits for a later turn
        window.repaint();
        shown.push_back(timer.nsecsElapsed() / 1e6);
        // Runs the save to its end outside the timing, so the next round starts from saved
        // preferences.
        bench::run(std::move(updating));
    }
    std::printf("settings change shown and painted before its save: median %.2f ms (target < 16 ms)\n",
                bench::median(shown));
}

void benchReschedule(const QString &folder)
{
    auto scheduler = std::make_shared<KeepingScheduler>();
    FixedPicker picker;
    VerseOpenBus bus;
    VerseNotifications reminders({scheduler, folder, &picker, &bus, {}, [] { return QStringLiteral("UTC"); }});
    VerseNotificationPrefs prefs;
    prefs.customTimes = true;
    prefs.times = {{6, 0}, {7, 30}, {9, 0}, {12, 30}, {15, 0}, {18, 0}, {19, 30}, {21, 5}};
    // Saved once to the folder before any round, and outside the timing.
    bench::run(saveVersePrefs(prefs, folder));
    std::vector<double> runs;
    for (int i = 0; i < kRounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        // Each round runs the whole reschedule to its end; the scheduler keeps its entries between
        // rounds.
        bench::run(reminders.reschedule(UiLanguage::en));
        runs.push_back(timer.nsecsElapsed() / 1e6);
    }
    // The size after the last round, taken from the keeping scheduler.
    std::printf("rescheduling 8 times a day (%d reminders): median %.2f ms (target < 500 ms)\n",
                int(scheduler->scheduled.size()), bench::median(runs));
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication below, which reads the platform setting when it is made.
    bench::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    loadAppFonts(QStringLiteral(OSTREL_SOURCE_DIR "/assets/fonts"));
    // One folder for every bench, removed when main ends; files a bench leaves there are seen by
    // the benches after it.
    QTemporaryDir dir;
    benchFirstFrame(dir.path());
    benchVersionPage();
    benchSettingsChange(dir.path());
    benchReschedule(dir.path());
    return 0;
}
