/*
 * Keeps desktop reminders in a schedule file that a separate reminder program reads, with an
 * autostart entry that exists only while the list is non-empty. Every change takes one path: the
 * slots are loaded once from the file, changed in a copy and handed to store. store writes the
 * file, writes or removes the entry, and starts the program on the first slot after an empty list.
 * initialize is needed only for the service check and for taps: it opens the socket listener that
 * forwards tapped payloads to the handler.
 */
#include "app/platform/notifications/desktop_notification_scheduler.h"

#include "app/core/async.h"
#include "app/core/build_settings.h"
#include "app/platform/notifications/autostart_entry.h"
#include "app/platform/notifications/freedesktop_notifications.h"
#include "app/platform/notifications/notification_error.h"
#include "app/platform/local_line_server.h"
#include "app/platform/notifications/tap_listener.h"
#include "app/platform/preferences_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

namespace ostrel {

namespace {
const QString kReminderProgramName = QStringLiteral("ostrel-reminders");
} // namespace

DesktopNotificationScheduler::DesktopNotificationScheduler(Options options) : m_options(std::move(options))
{
    const QString appId = QString::fromUtf8(build::notificationAumid);
    Options &o = m_options;
    if (o.scheduleFile.isEmpty())
        o.scheduleFile = QDir(PreferencesStore::defaultFolder()).filePath(QStringLiteral("reminders.json"));
    if (o.autostartFolder.isEmpty())
        o.autostartFolder = autostartFolder();
    if (o.reminderProgram.isEmpty())
        o.reminderProgram = QDir(QCoreApplication::applicationDirPath()).filePath(kReminderProgramName);
    if (o.appProgram.isEmpty())
        o.appProgram = QCoreApplication::applicationFilePath();
    // The socket is named after the schedule file's folder, and store writes it into the schedule,
    // so the reminder program reaches this data folder's app.
    if (o.socketPath.isEmpty())
        o.socketPath = userSocketPath(QFileInfo(o.scheduleFile).absolutePath(), QStringLiteral("reminders"));
    if (!o.arguments)
        o.arguments = QCoreApplication::arguments();
    if (!o.bus)
        o.bus = QDBusConnection::sessionBus();
    // Settings from the build constants, used until initialize replaces them; the autostart
    // entry's file name is built from their appId.
    m_settings = {QString::fromUtf8(build::notificationAppName), appId, QString::fromUtf8(build::notificationActivatorId)};
}

DesktopNotificationScheduler::~DesktopNotificationScheduler() = default;

QString DesktopNotificationScheduler::autostartEntryPath() const
{
    return QDir(m_options.autostartFolder).filePath(m_settings.appId + QStringLiteral("-reminders.desktop"));
}

QStringList DesktopNotificationScheduler::reminderCommand() const
{
    return {m_options.reminderProgram, QStringLiteral("--schedule"), m_options.scheduleFile,
            QStringLiteral("--launch"), m_options.appProgram};
}

QCoro::Task<bool> DesktopNotificationScheduler::initialize(NotificationSettings settings, TapHandler onTap)
{
    m_settings = std::move(settings);
    m_onTap = std::move(onTap);
    // The service object is made once and kept, so a later initialize reuses it with the first
    // call's name and id.
    if (!m_service)
        m_service = std::make_unique<FreedesktopNotifications>(m_settings.appName, m_settings.appId, *m_options.bus);
    const bool present = co_await m_service->connectToService();
    // Without a notification service no listener is opened and taps are not forwarded; errors from
    // connectToService propagate as NotificationError.
    if (!present)
        co_return false;
    if (!m_listener) {
        auto listener = std::make_unique<TapListener>();
        listener->listen(m_options.socketPath);
        // The listener is the connection's context, so the lambda's use of this ends when the
        // listener, owned by this scheduler, is destroyed.
        QObject::connect(listener.get(), &TapListener::received, listener.get(), [this](const QString &payload) {
            if (m_onTap)
                m_onTap(payload);
        });
        m_listener = std::move(listener);
    }
    co_return true;
}

QCoro::Task<std::optional<QString>> DesktopNotificationScheduler::launchPayload()
{
    co_await nextTurn();
    co_return launchPayloadIn(*m_options.arguments);
}

void DesktopNotificationScheduler::loadSlotsOnce()
{
    if (m_slots)
        return;
    std::optional<ReminderSchedule> stored;
    try {
        stored = readReminderSchedule(m_options.scheduleFile);
    } catch (const NotificationError &) {
        // A damaged schedule is replaced by the next write.
    }
    // m_slots is set here even after a failed read, so a damaged file is read once and treated as
    // no reminders.
    m_slots = stored ? stored->reminders : QList<ReminderSlot>();
}

namespace {

// A notification with the id of an earlier one replaces it.
void putSlot(QList<ReminderSlot> &reminders, const ScheduledNotification &notification)
{
    // Removing before appending keeps at most one slot per id and moves a replaced slot to the
    // end; in replaceAll the last notification with an id wins.
    reminders.removeIf([&](const ReminderSlot &s) { return s.id == notification.id; });
    reminders.append(ReminderSlot{notification.at.toMSecsSinceEpoch(), notification.id, notification.title,
                              notification.body, notification.payload});
}

} // namespace

void DesktopNotificationScheduler::requireReminderProgram() const
{
    const QFileInfo program(m_options.reminderProgram);
    // Checked before any slot changes, so a missing program makes schedule fail with the file and
    // m_slots as they were.
    if (!program.isFile() || !program.isExecutable())
        throw NotificationError(QStringLiteral("The reminder program is missing: ") + m_options.reminderProgram);
}

void DesktopNotificationScheduler::store(QList<ReminderSlot> reminders)
{
    // The in-memory slots take the new list before the write, so they hold it even when a write
    // below throws.
    m_slots = std::move(reminders);
    writeReminderSchedule(m_options.scheduleFile, ReminderSchedule{m_options.socketPath, *m_slots});
    ++m_writes;
    // m_writes counts the schedule file on every store and the entry only when its content
    // changed; removing the entry is not counted.
    if (m_slots->isEmpty()) {
        // An empty list sets the flag so the next non-empty store starts the program again, and
        // removing the entry keeps logins from starting it.
        m_startPending = true;
        removeAutostartEntry(autostartEntryPath());
        return;
    }
    if (writeAutostartEntry(autostartEntryPath(), m_settings.appName + QStringLiteral(" reminders"),
                            reminderCommand()))
        ++m_writes;
    if (m_startPending) {
        startReminderProgram();
        // Cleared only after a successful start: if startReminderProgram throws, the flag stays
        // set and the next store tries again.
        m_startPending = false;
    }
}

QCoro::Task<> DesktopNotificationScheduler::schedule(ScheduledNotification notification)
{
    co_await nextTurn();
    requireReminderProgram();
    loadSlotsOnce();
    QList<ReminderSlot> reminders = *m_slots;
    putSlot(reminders, notification);
    store(std::move(reminders));
}

QCoro::Task<ReplaceOutcome> DesktopNotificationScheduler::replaceAll(QList<ScheduledNotification> notifications)
{
    co_await nextTurn();
    ReplaceOutcome outcome;
    QList<ReminderSlot> reminders;
    try {
        // An empty list needs no program: it cancels everything even when the program is missing.
        if (!notifications.isEmpty())
            requireReminderProgram();
        for (const ScheduledNotification &notification : notifications)
            putSlot(reminders, notification);
    } catch (const NotificationError &e) {
        // Nothing can show them: what was scheduled goes, and nothing new comes.
        outcome.scheduleError = QString::fromUtf8(e.what());
        reminders.clear();
    }
    try {
        // Even after a scheduling error the empty list is stored, clearing the file and removing
        // the entry; scheduled stays 0 unless both steps succeed.
        store(std::move(reminders));
        if (outcome.scheduleError.isEmpty())
            outcome.scheduled = int(notifications.size());
    } catch (const NotificationError &e) {
        outcome.cancelError = QString::fromUtf8(e.what());
        // A failed store is also reported as scheduleError when nothing failed before, so a caller
        // that checks only scheduleError still sees it.
        if (outcome.scheduleError.isEmpty())
            outcome.scheduleError = outcome.cancelError;
    }
    co_return outcome;
}

void DesktopNotificationScheduler::startReminderProgram()
{
    // A running reminder program holds the lock and reads the new schedule by itself.
    QLockFile probe(reminderLockPath(m_options.scheduleFile));
    probe.setStaleLockTime(0);
    // tryLock(0) does not wait. LockFailedError means another process holds the lock, so no second
    // program is started; any other error falls through and starts one anyway.
    if (!probe.tryLock(0)) {
        if (probe.error() == QLockFile::LockFailedError)
            return;
    } else {
        // A lock taken here is released before the start so the new program can take it.
        probe.unlock();
    }
    const QStringList command = reminderCommand();
    // Started detached with the same command line as the autostart entry: the first element is the
    // program, the rest its arguments.
    if (!QProcess::startDetached(command.constFirst(), command.mid(1)))
        throw NotificationError(QStringLiteral("Could not start ") + command.constFirst());
    ++m_programStarts;
}

QCoro::Task<> DesktopNotificationScheduler::cancelAll()
{
    co_await nextTurn();
    // Storing an empty list rewrites the schedule file with no slots, removes the autostart entry
    // and makes the next slot start the program.
    store({});
}

} // namespace ostrel
