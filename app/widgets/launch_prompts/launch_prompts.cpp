/*
 * Wraps a child widget and, once the child has painted its first frame, runs the launch prompts as
 * one coroutine: the update check and its dialog, the one-time verse notification question, then
 * rescheduling the reminders in the current language. The event filter on the child calls
 * startAfterFrame, which starts run() on a zero timer. Each step holds an Alive guard and ends
 * early when the widget is gone after a wait. finished() is emitted when run() ends while the
 * widget still exists.
 */
#include "app/widgets/launch_prompts/launch_prompts.h"

#include "app/core/async.h"
#include "app/platform/url_launcher.h"
#include "app/services/reminders/verse_notification_prefs.h"
#include "app/services/reminders/verse_notifications.h"
#include "app/services/updates/version_policy.h"
#include "app/widget_tree/alive.h"
#include "app/widgets/kit/alert_dialog.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/launch_prompts/prompt_copy.h"
#include "app/widgets/launch_prompts/upgrade_dialog.h"

#include <QEvent>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace ostrel {

namespace {

// Passed to fireAndForget with the run task and with each reschedule task.
const QString kStoppedPrefix = QStringLiteral("Launch prompts stopped: ");
const QString kReschedulePrefix = QStringLiteral("Verse reminders not rescheduled: ");

// The one-time question: yes for Allow, no for Not now, none when closed beside it.
QCoro::Task<std::optional<bool>> askVerseQuestion(QWidget *page, PromptCopy copy)
{
    auto *dialog = new AlertDialog(copy.verseTitle(), copy.verseBody());
    dialog->setObjectName(QStringLiteral("verse-permission-dialog"));
    dialog->addAnswer(copy.notNow(), QStringLiteral("verse-permission-not-now"), false);
    dialog->addAnswer(copy.allow(), QStringLiteral("verse-permission-allow"), true, AlertDialog::ActionKind::filled);
    DialogOptions options;
    options.objectName = QStringLiteral("verse-permission-overlay");
    // The answers carry false and true; an empty optional comes back when the overlay is closed
    // without one.
    return OverlayHost::of(page)->showDialog<bool>(dialog, options);
}

} // namespace

LaunchPrompts::LaunchPrompts(UiLanguage language, QWidget *child, Services services, QWidget *parent)
    : QWidget(parent), m_language(language), m_child(child), m_services(std::move(services))
{
    setObjectName(QStringLiteral("launch-prompts"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child);
    // The sequence waits for the child's first frame, so it adds nothing to it.
    child->installEventFilter(this);
}

VerseNotifications &LaunchPrompts::notifications() const
{
    // A null pointer in Services falls back to the shared instance.
    return m_services.notifications ? *m_services.notifications : VerseNotifications::instance();
}

void LaunchPrompts::setLanguage(UiLanguage language)
{
    if (language == m_language)
        return;
    m_language = language;
    // Not awaited: the reschedule runs on its own, any failure going to fireAndForget.
    fireAndForget(notifications().reschedule(language), kReschedulePrefix);
}

bool LaunchPrompts::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_child && event->type() == QEvent::Paint && !m_started)
        startAfterFrame();
    return QWidget::eventFilter(watched, event);
}

void LaunchPrompts::startAfterFrame()
{
    // Set, and the filter removed, before the deferred start, so later paints of the child neither
    // start the sequence again nor reach the filter.
    m_started = true;
    m_child->removeEventFilter(this);
    // After the frame being painted now is on screen.
    QTimer::singleShot(0, this, [this] { fireAndForget(run(), kStoppedPrefix); });
}

QCoro::Task<> LaunchPrompts::run()
{
    const Alive alive(this);
    // Finish's destructor runs whenever the coroutine frame ends, including each co_return below,
    // so finished() is emitted once per run and only if the widget still exists; alive is declared
    // first, so it outlives finish.
    struct Finish {
        LaunchPrompts *self;
        const Alive &alive;
        ~Finish()
        {
            if (alive)
                emit self->finished();
        }
    } finish{this, alive};

    // Each step starts only after the one before has ended and the widget is still alive.
    auto update = showUpdate();
    co_await update;
    if (!alive)
        co_return;
    auto question = askNotifications();
    co_await question;
    if (!alive)
        co_return;
    // Runs even when the update or the question was skipped, in the language current at this
    // point.
    auto reschedule = notifications().reschedule(m_language);
    co_await reschedule;
}

QCoro::Task<> LaunchPrompts::showUpdate()
{
    const Alive alive(this);
    if (!tracksRelease(m_services.platform))
        co_return;
    // Copied before the first wait, because folder is still used after the dialog, when the widget
    // may be gone.
    const VersionConfigStore versions = m_services.versions;
    const QString platform = m_services.platform;
    const QString folder = m_services.storeFolder;
    auto fetching = versions.fetch();
    const std::optional<VersionConfig> config = co_await fetching;
    if (!config || !alive)
        co_return;
    const UiLanguage language = m_language;
    auto loading = loadDismissedLatest(folder);
    const std::optional<QString> dismissed = co_await loading;
    if (!alive)
        co_return;
    const UpdateDecision decision =
        decideUpdate(dismissed, config->notesForLanguageCode(uiLanguageCode(language)), config->releaseFor(platform));
    if (decision.prompt == UpdatePrompt::none)
        co_return;

    const PromptCopy copy(language);
    // A required update gets its own title; the other prompts get the optional title.
    const QString title = decision.prompt == UpdatePrompt::required ? copy.requiredTitle() : copy.optionalTitle();
    auto showing = showUpgradeDialog(this, decision, copy.fallbackBody(), copy.later(), title, copy.unavailable(),
                                     copy.update());
    const bool later = co_await showing;
    // The answer is acted on even when the prompts went away meanwhile: it touches no widget.
    if (later) {
        // Later saves decision.latest, which the next start loads as the dismissed value passed to
        // decideUpdate.
        auto saving = saveDismissedLatest(decision.latest, folder);
        co_await saving;
        co_return;
    }
    if (!decision.storeUrl)
        co_return;
    // StrictMode rejects a malformed link, and only a valid one is opened.
    const QUrl link(*decision.storeUrl, QUrl::StrictMode);
    if (link.isValid())
        UrlLauncher::instance().open(link);
}

QCoro::Task<> LaunchPrompts::askNotifications()
{
    const Alive alive(this);
    const QString folder = m_services.storeFolder;
    VerseNotifications &reminders = notifications();
    auto loading = loadVersePrefs(folder);
    const VerseNotificationPrefs prefs = co_await loading;
    // Asked only while reminders are enabled and the question has not been asked before.
    if (!prefs.enabled || prefs.permissionAsked || !alive)
        co_return;
    auto asking = askVerseQuestion(this, PromptCopy(m_language));
    const std::optional<bool> answer = co_await asking;
    // Closed beside it (or by Esc): no answer, nothing saved; the question comes again with the
    // next start.
    if (!answer)
        co_return;
    const bool allowed = *answer;
    // Allow keeps reminders on and Not now turns them off; either way permissionAsked is set, so
    // the question is not asked again.
    VerseNotificationPrefs::Changes changes;
    changes.enabled = allowed;
    changes.permissionAsked = true;
    const VerseNotificationPrefs answered = prefs.copyWith(changes);
    auto saving = saveVersePrefs(answered, folder);
    co_await saving;
    // The system permission is requested only after the answer is saved, and only for Allow.
    if (allowed) {
        auto requesting = reminders.requestPermission();
        co_await requesting;
    }
}

} // namespace ostrel
