#include "app/ostrel_app.h"

#include "app/core/async.h"
#include "app/core/debug_log.h"
#include "app/l10n/app_copy_scope.h"
#include "app/models/translation_catalog.h"
#include "app/platform/desktop_identity.h"
#include "app/platform/notifications/reminder_schedule.h"
#include "app/platform/platform_parts.h"
#include "app/platform/program_arguments.h"
#include "app/platform/preferences_store.h"
#include "app/platform/process_clock.h"
#include "app/platform/quit_signals.h"
#include "app/platform/single_instance.h"
#include "app/platform/system_appearance.h"
#include "app/platform/window_geometry.h"
#include "app/screens/reader/chapter_columns.h"
#include "app/screens/reader/reader_screen.h"
#include "app/services/bible/bible_service.h"
#include "app/services/reminders/verse_open_bus.h"
#include "app/theme/app_fonts.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/chapter_text/verse_column.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/text_scale.h"
#include "app/widget_tree/alive.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace ostrel {

namespace {

// Calls `onPainted` once, after the widget's next paint has been delivered.
class PaintWatcher : public QObject {
public:
    PaintWatcher(QWidget *widget, std::function<void()> onPainted)
        : QObject(widget), m_onPainted(std::move(onPainted))
    {
        widget->installEventFilter(this);
        widget->update();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            watched->removeEventFilter(this);
            // After the paint itself: the frame is drawn.
            QTimer::singleShot(0, this, [this] {
                m_onPainted();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> m_onPainted;
    bool m_done = false;
};

} // namespace

OstrelApp::OstrelApp(Options options, QObject *parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_settings(m_options.storeFolder),
      m_profiles(m_options.storeFolder),
      m_window(new QWidget)
{
    m_window->setObjectName(QStringLiteral("ostrel-window"));
    m_window->setWindowTitle(QStringLiteral("Ostrel"));
    auto *layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    placeMainWindow(m_window);

    connect(&m_settings, &AppSettings::changed, this, &OstrelApp::applyLook);
    connect(&m_profiles, &ProfileService::partsChanged, this, [this](ProfileService::Changes parts) {
        if (parts & (ProfileService::Change::fontSize | ProfileService::Change::profile))
            applyLook();
    });
}

OstrelApp::~OstrelApp()
{
    delete m_window;
}

ReaderScreen *OstrelApp::reader() const
{
    return m_stack ? qobject_cast<ReaderScreen *>(m_stack->top()) : nullptr;
}

void OstrelApp::takeHandedOverArguments(const QStringList &arguments)
{
    if (m_window->isVisible()) {
        if (m_window->isMinimized())
            m_window->showNormal();
        m_window->raise();
        m_window->activateWindow();
    }
    // Kept on the bus until the home screen takes it.
    for (const QString &argument : arguments) {
        if (!argument.startsWith(kLaunchPayloadArgument))
            continue;
        if (std::optional<DailyVerse> verse = DailyVerse::fromPayload(argument.mid(kLaunchPayloadArgument.size())))
            verseOpenBus().open(std::move(*verse));
    }
}

void OstrelApp::applyLook()
{
    const ThemeMode mode = m_settings.themeMode();
    const bool dark = mode == ThemeMode::dark ||
                      (mode == ThemeMode::system && SystemAppearance().brightness() == Brightness::dark);
    const double scale = textScaleFor(readingFontSize(m_profiles.activeData().get()));
    ThemeApplier::apply(m_window, dark ? AppTheme::darkTheme() : AppTheme::lightTheme(), scale);
    AppCopyScope::provide(m_window, AppCopy(m_settings.shownLanguage(false)));
}

QCoro::Task<> OstrelApp::chooseProfile()
{
    if (m_profiles.activeProfile())
        co_return;
    const QList<UserProfile> profiles = m_profiles.profiles();
    if (!profiles.isEmpty()) {
        const SelectResult result = co_await m_profiles.selectProfile(profiles.first().id);
        if (result.status == SelectResult::Status::selected || result.status == SelectResult::Status::notSaved)
            co_return;
        debugLog(QStringLiteral("Profile not opened: ") + result.reason);
    }
    const QString name = AppCopy(m_settings.shownLanguage(false)).readerName();
    const CreateResult made = co_await m_profiles.createProfile(name);
    co_await m_profiles.selectProfile(made.profile.id);
}

QCoro::Task<> OstrelApp::start()
{
    const Alive alive(this);
    loadAppFonts();
    applyLook();
    std::optional<QString> failure;
    try {
        auto task = openReader();
        co_await task;
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (alive && failure)
        showFailure(*failure);
}

QCoro::Task<> OstrelApp::openReader()
{
    const Alive alive(this);
    try {
        co_await m_settings.load();
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("Settings not loaded: ") + QString::fromUtf8(error.what()));
    }
    if (!alive)
        co_return;
    co_await m_profiles.initialize();
    if (!alive)
        co_return;
    co_await chooseProfile();
    if (!alive)
        co_return;
    applyLook();

    // The stored translation, when its text ships with the app.
    BibleService &bible = BibleService::instance();
    const QString stored = normalizeTranslation(m_settings.bibleTranslation());
    try {
        // A damaged bundle falls back to the primary text rather than an empty reader.
        auto task = bible.useTranslationOrPrimary(bible.isAvailable(stored) ? stored : translation::kHlv);
        co_await task;
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("Translation not loaded: ") + QString::fromUtf8(error.what()));
    }
    if (!alive)
        co_return;

    ReaderInputs inputs;
    inputs.bookId = QStringLiteral("gen");
    inputs.chapter = 1;
    inputs.profiles = &m_profiles;
    if (const auto data = m_profiles.activeData(); data && data->lastPosition) {
        inputs.bookId = data->lastPosition->bookId;
        inputs.chapter = std::max(1, data->lastPosition->chapter);
        inputs.focusVerse = data->lastPosition->verse;
    }
    auto *reader = new ReaderScreen(std::move(inputs));
    m_stack = new PageStack(reader, m_window);
    m_window->layout()->addWidget(m_stack);
    watchFirstChapter();
    m_window->show();
    reader->setFocus(Qt::OtherFocusReason);
}

void OstrelApp::showFailure(const QString &reason)
{
    debugLog(QStringLiteral("Could not start: ") + reason);
    auto *page = new QLabel(QStringLiteral("Could not start\n\n") + reason, m_window);
    page->setObjectName(QStringLiteral("start-failed"));
    page->setAlignment(Qt::AlignCenter);
    page->setWordWrap(true);
    page->setMargin(24);
    m_window->layout()->addWidget(page);
    m_window->show();
    emit startFailed(reason);
}

void OstrelApp::watchFirstChapter()
{
    ReaderScreen *reader = this->reader();
    connect(reader, &ReaderScreen::loadFinished, this, [this, reader] {
        if (m_firstDrawn)
            return;
        m_firstDrawn = true;
        QWidget *drawn = reader->columns()->baseText() ? static_cast<QWidget *>(reader->columns()->baseText()->column())
                                                        : static_cast<QWidget *>(reader);
        const bool shown = reader->chapter().has_value();
        new PaintWatcher(drawn, [this, shown] { emit firstChapterDrawn(millisecondsSinceProcessStart(), shown); });
    });
}

int ostrelMain(int argc, char **argv)
{
    millisecondsSinceProcessStart(); // the fallback clock starts here

    // Before anything else, and before the data folder is touched: a second start only hands
    // its arguments to the running Ostrel.
    const QStringList handedArguments = programArguments(argc, argv);
    const bool helpOnly = handedArguments.contains(QStringLiteral("--help")) ||
                          handedArguments.contains(QStringLiteral("-h")) ||
                          handedArguments.contains(QStringLiteral("-?"));
    SingleInstance instance(SingleInstance::socketPathFor(PreferencesStore::defaultFolder()));
    if (!helpOnly) {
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
    }

    // Qt sees only the program path and the app's own arguments: a stray "-platform" or
    // "-reverse" changes nothing.
    std::vector<char *> qtArgv = toolkitArguments(argc, argv, [](const QString &argument) {
        return argument.startsWith(kLaunchPayloadArgument) || argument == QStringLiteral("--quit-after-first-chapter");
    });
    int qtArgc = int(qtArgv.size()) - 1;
    QApplication app(qtArgc, qtArgv.data());
    QApplication::setApplicationName(QStringLiteral("Ostrel"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.3"));
    applyDesktopIdentity();
    registerPlatformParts(desktopPlatformParts());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Ostrel, a Bible reader."));
    parser.addHelpOption();
    const QCommandLineOption quitAfterFirst(
        QStringLiteral("quit-after-first-chapter"),
        QStringLiteral("Quit once the first chapter is drawn and print how long that took."));
    parser.addOption(quitAfterFirst);
    // Other arguments (a reminder's verse, for one) are for the app entry that comes later.
    parser.parse(QStringList{QStringLiteral("ostrel")} + handedArguments);
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }

    const QuitSignals quitSignals;
    OstrelApp root({});
    QObject::connect(&instance, &SingleInstance::argumentsReceived, &root, &OstrelApp::takeHandedOverArguments);
    instance.serve();
    int status = 0;
    if (parser.isSet(quitAfterFirst)) {
        QObject::connect(&root, &OstrelApp::firstChapterDrawn, &app, [&status](double milliseconds, bool shown) {
            if (shown) {
                std::printf("First chapter drawn after %.0f ms\n", milliseconds);
            } else {
                std::printf("The first chapter could not be opened (after %.0f ms)\n", milliseconds);
                status = 1;
            }
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        QObject::connect(&root, &OstrelApp::startFailed, &app, [](const QString &reason) {
            std::printf("Could not start: %s\n", qPrintable(reason));
            std::fflush(stdout);
            QCoreApplication::exit(1);
        });
    }
    fireAndForget(root.start(), QStringLiteral("Start: "));
    const int result = app.exec();
    return result != 0 ? result : status;
}

} // namespace ostrel
