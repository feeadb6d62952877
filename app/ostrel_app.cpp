#include "app/ostrel_app.h"

#include "app/core/async.h"
#include "app/core/clock.h"
#include "app/core/debug_log.h"
#include "app/core/pending_work.h"
#include "app/l10n/app_copy_scope.h"
#include "app/l10n/kept_aside_copy.h"
#include "app/platform/cloud/cloud_app.h"
#include "app/platform/desktop_identity.h"
#include "app/platform/display_check.h"
#include "app/platform/notifications/reminder_payload.h"
#include "app/platform/platform_parts.h"
#include "app/platform/program_arguments.h"
#include "app/platform/preferences_store.h"
#include "app/platform/process_clock.h"
#include "app/platform/quit_signals.h"
#include "app/platform/single_instance.h"
#include "app/platform/system_appearance.h"
#include "app/platform/window_geometry.h"
#include "app/screens/first_run/language_start_screen.h"
#include "app/screens/first_run/welcome_start_screen.h"
#include "app/screens/home/home_screen.h"
#include "app/screens/launch_prompts/launch_prompts.h"
#include "app/screens/profile_selection/profile_selection_screen.h"
#include "app/screens/reader/reader_screen.h"
#include "app/screens/reader/reader_session.h"
#include "app/screens/start_up/splash_screen.h"
#include "app/screens/start_up/start_fonts.h"
#include "app/screens/start_up/start_error_page.h"
#include "app/services/bible/bible_service.h"
#include "app/services/bible/translation_choice.h"
#include "app/services/profiles/profile_service.h"
#include "app/services/reminders/verse_notifications.h"
#include "app/services/reminders/verse_open_bus.h"
#include "app/theme/app_fonts.h"
#include "app/theme/font_engines.h"
#include "app/theme/theme_applier.h"
#include "app/widget_tree/paint_watch.h"
#include "app/widgets/kit/alert_dialog.h"
#include "app/widgets/kit/back_request.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/theme_fade.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace ostrel {

namespace {

// How long --quit-after-first-chapter waits for something to report.
constexpr std::chrono::seconds kQuitFlagLimit{15};

// While the application object is made: Qt ends the process with an abort when its platform
// cannot start (a display that is named but cannot be reached). That end says so, and ends the
// program as a window that cannot be opened does, with status 1.
class EndWithoutWindow {
public:
    EndWithoutWindow() { s_previous = qInstallMessageHandler(&EndWithoutWindow::handle); }
    ~EndWithoutWindow() { qInstallMessageHandler(s_previous); }
    EndWithoutWindow(const EndWithoutWindow &) = delete;
    EndWithoutWindow &operator=(const EndWithoutWindow &) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type != QtFatalMsg) {
            if (s_previous)
                s_previous(type, context, message);
            else
                std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
            return;
        }
        std::fprintf(stderr, "%s\nOstrel cannot open its window: the display could not be reached.\n",
                     qPrintable(message));
        std::fflush(stderr);
        std::_Exit(1);
    }

    static inline QtMessageHandler s_previous = nullptr;
};

bool readerLoading(const ReaderScreen *reader)
{
    return reader->session()->isLoading();
}

StartOptions startOptions(const OstrelApp::Options &options)
{
    StartOptions start;
    start.storeFolder = options.storeFolder;
    start.cloud = options.cloud;
    start.adminEmail = options.adminEmail;
    start.bible = options.bible;
    start.recordUsage = options.recordUsage;
    start.cloudStartLimit = options.cloudStartLimit;
    return start;
}

} // namespace

OstrelApp::OstrelApp(Options options, QObject *parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_state(new OstrelAppState(startOptions(m_options), this)),
      m_window(new QWidget)
{
    m_window->setObjectName(QStringLiteral("ostrel-window"));
    auto *layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    placeMainWindow(m_window);

    const SystemAppearance appearance;
    m_systemDark = appearance.brightness() == Brightness::dark;
    m_reducedMotion = appearance.reducedMotion();

    applyLook(true);
    m_page = new SplashScreen;
    m_stack = new PageStack(m_page, m_window);
    m_stack->setObjectName(QStringLiteral("app-stack"));
    layout->addWidget(m_stack);
    watchDrawn(m_page, RootScreen::splash);
    // Asked before the store is opened, which makes one.
    const QDir folder(m_options.storeFolder.isEmpty() ? PreferencesStore::defaultFolder() : m_options.storeFolder);
    m_returning = folder.exists(PreferencesStore::fileName) || folder.exists(PreferencesStore::legacyFileName);
    // A turn after the splash's first frame the UI thread mostly waits for the store.
    afterPainted(m_page, [this] { prepareWhileSplashShows(); });
    m_window->installEventFilter(this);

    connect(m_state, &OstrelAppState::changed, this, &OstrelApp::rebuild);
}

OstrelApp::~OstrelApp()
{
    delete m_window;
}

void OstrelApp::prepareWhileSplashShows()
{
    // Only while the splash still waits for the store, and only for a user who has been here
    // (a first start shows the language page, with few fonts and no icons): the icon font's
    // shaping tables and the engines of the text fonts of home and the reader, which their
    // first frame would otherwise load, are made in time the UI thread would spend idle.
    if (m_screen != RootScreen::splash || !m_returning)
        return;
    prepareIconFont();
    loadFontEngines(returningStartFonts(themeOf(m_window), m_textScale));
}

void OstrelApp::start()
{
    m_window->show();
    // Kept on the bus until the home screen takes it, after the start-up sequence.
    openReminderVerses(m_options.arguments);
    m_state->start();
}

void OstrelApp::applyLook(bool first)
{
    const ThemeMode mode = m_state->settings().themeMode();
    const bool dark = mode == ThemeMode::dark || (mode == ThemeMode::system && m_systemDark);
    const double scale = m_state->textScale();
    if (first || dark != m_dark || scale != m_textScale) {
        const bool themeChanged = !first && dark != m_dark;
        m_dark = dark;
        m_textScale = scale;
        auto apply = [this, dark, scale] {
            ThemeApplier::apply(m_window, dark ? AppTheme::darkTheme() : AppTheme::lightTheme(), scale);
        };
        if (themeChanged)
            ThemeFade::change(m_window, apply, m_reducedMotion);
        else
            apply();
    }
    const UiLanguage language = m_state->language();
    if (language != m_language) {
        m_language = language;
        const AppCopy copy(language);
        AppCopyScope::provide(m_window, copy);
        m_window->setWindowTitle(copy.appTitle());
    }
}

void OstrelApp::rebuild()
{
    applyLook(false);
    const bool adminChanged = m_services.isAdmin != m_state->isAdmin();
    m_services.isAdmin = m_state->isAdmin();
    const RootScreen screen = m_state->screen();
    if (screen == m_screen) {
        // The same screen: it updates in place.
        if (m_prompts)
            m_prompts->setLanguage(m_state->language());
        if (m_home && adminChanged)
            m_home->adminChanged();
        return;
    }
    m_screen = screen;
    QWidget *page = buildPage(screen);
    m_stack->popUntil(m_stack->firstPage());
    m_stack->replacePage(page);
    m_page = page;
    watchDrawn(page, screen);
    if (screen != RootScreen::splash && !m_keptAsideTold) {
        m_keptAsideTold = true;
        tellKeptAside();
    }
    if (screen != RootScreen::splash && screen != RootScreen::error)
        tellUnreadableTranslation();
    if (screen == RootScreen::home && !m_notificationsPrepared) {
        // The prompts' reschedule prepares the reminders too, but only after the update check:
        // a reminder that started the app should not wait for that.
        m_notificationsPrepared = true;
        VerseNotifications &notifications =
            m_options.notifications ? *m_options.notifications : VerseNotifications::instance();
        fireAndForget(notifications.prepare(), QStringLiteral("Notifications unavailable: "));
    }
}

void OstrelApp::tellKeptAside()
{
    const QString keptAs = m_state->settings().storeKeptAside();
    if (keptAs.isEmpty())
        return;
    OverlayHost *host = OverlayHost::of(m_window);
    if (!host)
        return;
    const KeptAsideCopy copy(m_state->language());
    auto *notice = new AlertDialog(copy.title(), copy.body(QDir::toNativeSeparators(keptAs)));
    notice->setObjectName(QStringLiteral("stored-data-kept-aside"));
    notice->addAnswer(copy.ok(), QStringLiteral("stored-data-kept-aside-ok"), true, AlertDialog::ActionKind::filled);
    host->openDialog(notice);
}

QWidget *OstrelApp::buildPage(RootScreen screen)
{
    m_home = nullptr;
    m_prompts = nullptr;
    m_chapterReported = false;
    switch (screen) {
    case RootScreen::splash:
        return new SplashScreen;
    case RootScreen::error:
        return new StartErrorPage(m_state->error().value_or(QString()), [this] { m_state->retry(); });
    case RootScreen::language:
        return new LanguageStartScreen([this](UiLanguage language) {
            fireAndForget(m_state->chooseLanguage(language), QStringLiteral("Language not stored: "));
        });
    case RootScreen::welcome:
        return new WelcomeStartScreen(
            m_state->language(),
            [this] { fireAndForget(m_state->createProfileFromWelcome(), QStringLiteral("Welcome not stored: ")); },
            [this] { fireAndForget(m_state->skipWelcome(), QStringLiteral("Profile not made: ")); });
    case RootScreen::profileSelection:
        return new ProfileSelectionScreen(&m_state->profiles(), &m_state->auth(), &m_state->sync(),
                                          [this] { m_state->profileSelected(); });
    case RootScreen::home:
        return buildHome();
    }
    return new SplashScreen;
}

QWidget *OstrelApp::buildHome()
{
    m_services.profiles = &m_state->profiles();
    m_services.bible = &m_state->bible();
    m_services.assets = &m_state->bible().assetSource();
    m_services.settings = &m_state->settings();
    m_services.auth = &m_state->auth();
    m_services.sync = &m_state->sync();
    m_services.bus = m_options.bus ? m_options.bus : &verseOpenBus();
    m_services.clock = &Clock::instance();
    m_services.isAdmin = m_state->isAdmin();

    HomeInputs inputs;
    inputs.onLogout = [this] { fireAndForget(m_state->logout(), QStringLiteral("Profile not left: ")); };
    inputs.pages = m_options.pages;
    inputs.versions = VersionConfigStore(m_options.cloud ? &m_options.cloud->store() : nullptr);
    inputs.adminEmail = m_options.adminEmail;
    m_home = new HomeScreen(m_services, std::move(inputs));

    LaunchPrompts::Services services{VersionConfigStore(m_options.cloud ? &m_options.cloud->store() : nullptr),
                                     m_options.notifications, m_options.storeFolder};
    m_prompts = new LaunchPrompts(m_state->language(), m_home, std::move(services));
    watchFirstChapter();
    return m_prompts;
}

QWidget *OstrelApp::page() const
{
    return m_page;
}

HomeScreen *OstrelApp::home() const
{
    return m_home;
}

LaunchPrompts *OstrelApp::prompts() const
{
    return m_prompts;
}

ReaderScreen *OstrelApp::reader() const
{
    if (!m_home)
        return nullptr;
    PageStack *bible = m_home->navigatorOf(HomeTab::bible);
    return bible ? qobject_cast<ReaderScreen *>(bible->top()) : nullptr;
}

void OstrelApp::takeHandedOverArguments(const QStringList &arguments)
{
    if (m_window->isVisible()) {
        if (m_window->isMinimized())
            m_window->showNormal();
        m_window->raise();
        m_window->activateWindow();
    }
    openReminderVerses(arguments);
}

void OstrelApp::openReminderVerses(const QStringList &arguments)
{
    // Kept on the bus until the home screen takes it.
    VerseOpenBus &bus = m_options.bus ? *m_options.bus : verseOpenBus();
    for (const QString &argument : arguments) {
        const std::optional<QString> payload = payloadOfArgument(argument);
        if (!payload)
            continue;
        if (std::optional<DailyVerse> verse = DailyVerse::fromPayload(*payload))
            bus.open(std::move(*verse));
    }
}

bool OstrelApp::chapterWillOpen() const
{
    if (!m_home)
        return false;
    VerseOpenBus &bus = m_options.bus ? *m_options.bus : verseOpenBus();
    if (bus.pending() || reader())
        return true;
    const std::shared_ptr<const ProfileData> data = m_state->profiles().activeData();
    return data && data->lastPosition && m_state->bible().getBookById(data->lastPosition->bookId);
}

void OstrelApp::watchFirstChapter()
{
    PageStack *bible = m_home->navigatorOf(HomeTab::bible);
    if (!bible)
        return;
    // The reader on top is the one that counts: the last place read may be covered by a
    // reminder's verse before either has loaded, and a covered reader is never painted.
    auto finished = [this, bible](ReaderScreen *reader) {
        if (m_chapterReported || bible->top() != reader)
            return;
        const bool shown = reader->chapter().has_value();
        afterPainted(reader, [this, shown] {
            if (m_chapterReported)
                return;
            m_chapterReported = true;
            emit firstChapterDrawn(millisecondsSinceProcessStart(), shown);
        });
    };
    connect(bible, &PageStack::changed, this, [this, bible, finished] {
        auto *reader = qobject_cast<ReaderScreen *>(bible->top());
        if (!reader || m_chapterReported || reader->property("ostrelWatched").toBool() ||
            bible != (m_home ? m_home->navigatorOf(HomeTab::bible) : nullptr))
            return;
        reader->setProperty("ostrelWatched", true);
        connect(reader, &ReaderScreen::loadFinished, this, [finished, reader] { finished(reader); });
        // A chapter held in memory (a stored bundle translation) is shown before anyone could
        // listen: it counts as loaded already.
        if (!readerLoading(reader))
            finished(reader);
    });
}

void OstrelApp::tellUnreadableTranslation()
{
    const std::optional<OstrelAppState::TranslationFailure> failure = m_state->takeTranslationFailure();
    if (!failure)
        return;
    const BibleService &bible = m_state->bible();
    const QString message = AppCopy(m_state->language())
                                .translationUnreadable(translationTitle(failure->stored, bible),
                                                       translationTitle(bible.translation(), bible));
    if (OverlayHost *host = OverlayHost::of(m_window))
        host->showSnackBar(message);
}

void OstrelApp::watchDrawn(QWidget *page, RootScreen screen)
{
    afterPainted(page, [this, screen] { emit screenDrawn(screen, millisecondsSinceProcessStart()); });
}

bool OstrelApp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Hide:
        // A reading position waiting for its quiet time is written now.
        fireAndForget(m_state->profiles().flush(), QStringLiteral("Reading position not saved: "));
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress: {
        // A back request that nothing inside took (no focus anywhere): the home screen's rules.
        const bool back = event->type() == QEvent::KeyPress ? isBackRequest(static_cast<QKeyEvent *>(event))
                                                            : isBackRequest(static_cast<QMouseEvent *>(event));
        if (back && m_home && !m_stack->canPop()) {
            if (event->type() == QEvent::KeyPress)
                m_home->handleBackKey(static_cast<QKeyEvent *>(event));
            else
                m_home->handleBack();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

int ostrelMain(int argc, char **argv)
{
    millisecondsSinceProcessStart(); // the fallback clock starts here

    // Help needs no window, and touches nothing.
    const QStringList handedArguments = programArguments(argc, argv);
    if (asksForHelp(handedArguments)) {
        std::fputs(qPrintable(programHelp()), stdout);
        return 0;
    }
    if (const std::optional<QString> missing = missingDisplay()) {
        std::fprintf(stderr, "%s\n", qPrintable(*missing));
        return 1;
    }

    // Before the data folder is touched: a second start only hands its arguments to the
    // running Ostrel.
    SingleInstance instance(SingleInstance::socketPathFor(PreferencesStore::defaultFolder()));
    switch (instance.claim(handedArguments)) {
    case SingleInstance::Claim::primary:
        break;
    case SingleInstance::Claim::handedOver:
        return 0;
    case SingleInstance::Claim::noAnswer:
        std::fputs("Ostrel is already running but did not answer; nothing was changed. "
                   "Try again in a moment.\n",
                   stderr);
        return 1;
    }

    // Qt sees only the program path and the app's own arguments: a stray "-platform" or
    // "-reverse" changes nothing.
    std::vector<char *> qtArgv = toolkitArguments(argc, argv, [](const QString &argument) {
        return payloadOfArgument(argument).has_value() || argument == QStringLiteral("--quit-after-first-chapter");
    });
    int qtArgc = int(qtArgv.size()) - 1;
    std::optional<QApplication> application;
    {
        const EndWithoutWindow noWindow;
        application.emplace(qtArgc, qtArgv.data());
    }
    QApplication &app = *application;
    // From here on a quit signal ends the run as closing the window does.
    const QuitSignals quitSignals;
    QApplication::setApplicationName(QStringLiteral("Ostrel"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.3"));
    applyDesktopIdentity();
    registerPlatformParts(desktopPlatformParts());

    QCommandLineParser parser;
    const QCommandLineOption quitAfterFirst(
        QStringLiteral("quit-after-first-chapter"),
        QStringLiteral("Quit once the first chapter is drawn and print how long that took."));
    parser.addOption(quitAfterFirst);
    // Other arguments (a reminder's verse) are read where they are used.
    parser.parse(QStringList{QStringLiteral("ostrel")} + handedArguments);
    loadAppFonts();

    // The cloud back end starts once; a failure leaves the whole run offline.
    std::unique_ptr<CloudApp> cloud;
    try {
        cloud = CloudApp::start();
        debugLog(QStringLiteral("Firebase initialized successfully"));
    } catch (...) {
        debugLog(QStringLiteral("Firebase not configured, running in offline mode: ") +
                 errorText(std::current_exception()));
    }

    OstrelApp::Options options;
    options.cloud = cloud.get();
    options.arguments = handedArguments;
    OstrelApp root(std::move(options));
    QObject::connect(&instance, &SingleInstance::argumentsReceived, &root, &OstrelApp::takeHandedOverArguments);
    instance.serve();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &root, [&root] {
        fireAndForget(root.profiles().flush(), QStringLiteral("Reading position not saved: "));
    });

    int status = 0;
    if (parser.isSet(quitAfterFirst)) {
        auto finish = [&status](int code) {
            std::fflush(stdout);
            status = code;
            QCoreApplication::quit();
        };
        // Whether the first screen after the splash has been reported; the chapter can be
        // painted in home's own first frame and be told first.
        auto reported = std::make_shared<bool>(false);
        QObject::connect(&root, &OstrelApp::screenDrawn, &app,
                         [&root, finish, reported](RootScreen screen, double milliseconds) {
                             if (screen == RootScreen::splash || *reported)
                                 return;
                             *reported = true;
                             if (screen == RootScreen::home) {
                                 std::printf("Home drawn after %.0f ms\n", milliseconds);
                                 if (root.chapterWillOpen())
                                     return; // the chapter ends the run
                                 std::printf("No chapter to reopen on the first screen after the splash: home\n");
                                 finish(0);
                             } else if (screen == RootScreen::error) {
                                 std::printf("Could not start: %s\n", qPrintable(root.state().error().value_or(QString())));
                                 finish(1);
                             } else {
                                 std::printf("No chapter opens: the first screen after the splash is %s, drawn after "
                                             "%.0f ms\n",
                                             qPrintable(rootScreenName(screen)), milliseconds);
                                 finish(0);
                             }
                         });
        // A limit of its own, so no benchmark or test waits forever on a run that shows nothing
        // more: it ends saying what was on screen.
        auto *limit = new QTimer(&app);
        limit->setSingleShot(true);
        QObject::connect(limit, &QTimer::timeout, &app, [&root, finish] {
            std::printf("Nothing more drawn within %lld s: the screen shown is %s\n",
                        static_cast<long long>(kQuitFlagLimit.count()), qPrintable(rootScreenName(root.screen())));
            finish(2);
        });
        limit->start(kQuitFlagLimit);
        QObject::connect(&root, &OstrelApp::firstChapterDrawn, &app, [finish, reported](double milliseconds, bool shown) {
            if (!*reported) {
                *reported = true;
                std::printf("Home drawn after %.0f ms\n", milliseconds);
            }
            if (shown) {
                std::printf("First chapter drawn after %.0f ms\n", milliseconds);
                finish(0);
            } else {
                std::printf("The first chapter could not be opened (after %.0f ms)\n", milliseconds);
                finish(1);
            }
        });
    }
    root.start();
    const int result = app.exec();
    // Saves still under way end now, while every object they may resume into is alive.
    finishPendingWork();
    return result != 0 ? result : status;
}

} // namespace ostrel
