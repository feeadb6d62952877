#include "host/reminders/reminder_runner.h"

#include "app/core/async.h"
#include "app/core/build_settings.h"
#include "app/core/clock.h"
#include "app/platform/notifications/freedesktop_notifications.h"
#include "app/platform/notifications/notification_error.h"
#include "host/reminders/tap_forwarder.h"

#include <QFileInfo>

#include <algorithm>

namespace ostrel {

namespace {
constexpr int kLockWaitMs = 5000;

qint64 nowMs()
{
    return Clock::instance().nowUtc().millisSinceEpoch();
}
} // namespace

ReminderRunner::ReminderRunner(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_lock(reminderLockPath(m_options.scheduleFile))
    , m_mark(m_options.scheduleFile + QStringLiteral(".shown"))
    , m_notifications(new FreedesktopNotifications(QString::fromUtf8(build::notificationAppName),
                                                   QString::fromUtf8(build::notificationAumid), m_options.bus, this))
    , m_timer(Clock::instance().createTimer(this))
{
    m_lock.setStaleLockTime(0); // held for a whole session; only a dead holder frees it
    m_timer->setSingleShot(true);
    connect(m_timer, &ClockTimer::timeout, this, [this] { requestCheck(Reason::timer); });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        watchSchedule();
        requestCheck(Reason::fileChanged);
    });
    connect(m_notifications, &FreedesktopNotifications::activated, this, [this](const QString &payload) {
        fireAndForget(forwardTap(payload, m_socketPath, m_options.appProgram), QStringLiteral("Reminders: "));
    });
}

ReminderRunner::~ReminderRunner() = default;

bool ReminderRunner::acquire()
{
    return m_lock.tryLock(kLockWaitMs);
}

void ReminderRunner::start()
{
    watchSchedule();
    requestCheck(Reason::timer);
}

void ReminderRunner::watchSchedule()
{
    // The app replaces the file as a whole: the watch of the old file ends with it, and the
    // new file is watched from here on. Nothing else in the folder (the app's preferences
    // live there too) is watched.
    if (!m_watcher.files().contains(m_options.scheduleFile) && QFileInfo::exists(m_options.scheduleFile))
        m_watcher.addPath(m_options.scheduleFile);
}

void ReminderRunner::requestCheck(Reason reason)
{
    if (m_checking) {
        // A check asked for by the clock may end the program; keep that kind.
        if (!m_pendingCheck || reason == Reason::timer)
            m_pendingCheck = reason;
        return;
    }
    fireAndForget(check(reason), QStringLiteral("Reminders: "));
}

std::optional<ReminderSchedule> ReminderRunner::readSchedule()
{
    watchSchedule(); // a file that was missing may be there now
    try {
        std::optional<ReminderSchedule> schedule = readReminderSchedule(m_options.scheduleFile);
        if (schedule)
            m_socketPath = schedule->socketPath;
        return schedule;
    } catch (const NotificationError &e) {
        debugLog(QStringLiteral("Reminders: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

QCoro::Task<> ReminderRunner::check(Reason reason)
{
    m_checking = true;
    std::optional<Reason> next = reason;
    while (next) {
        const Reason current = *next;
        std::optional<ReminderSchedule> schedule = readSchedule();
        if (schedule)
            co_await showDue(*schedule);
        armTimer(schedule);
        // Only the clock's checks end the program: a burst of file changes while the app
        // rewrites the schedule passes through an empty schedule on the way.
        if (current == Reason::timer && nothingLeft(schedule)) {
            m_lock.unlock();
            // The app writes its schedule before it looks at the lock: read once more, so a
            // schedule written meanwhile is not left without a runner.
            const std::optional<ReminderSchedule> latest = readSchedule();
            if (nothingLeft(latest) || !m_lock.tryLock(0)) {
                m_checking = false;
                emit finished();
                co_return;
            }
            armTimer(latest);
        }
        next = std::exchange(m_pendingCheck, std::nullopt);
    }
    m_checking = false;
}

QCoro::Task<> ReminderRunner::showDue(ReminderSchedule schedule)
{
    const qint64 now = nowMs();
    const qint64 shownThrough = m_mark.load();
    QList<ReminderSlot> due;
    for (const ReminderSlot &slot : schedule.reminders) {
        if (slot.atMs > shownThrough && slot.atMs <= now)
            due.append(slot);
    }
    std::sort(due.begin(), due.end(), [](const ReminderSlot &a, const ReminderSlot &b) {
        return a.atMs != b.atMs ? a.atMs < b.atMs : a.id < b.id;
    });
    const qint64 lateWindowMs = std::chrono::milliseconds(kLateWindow).count();
    qint64 mark = shownThrough;
    for (const ReminderSlot &slot : due) {
        if (now - slot.atMs <= lateWindowMs) {
            try {
                co_await m_notifications->show(slot.title, slot.body, slot.payload);
            } catch (const NotificationError &e) {
                // Not tried again: a slot is better lost than shown twice.
                debugLog(QStringLiteral("Reminders: ") + QString::fromUtf8(e.what()));
            }
        }
        mark = slot.atMs;
    }
    if (mark != shownThrough && !m_mark.save(mark))
        debugLog(QStringLiteral("Reminders: could not keep track of shown reminders"));
}

void ReminderRunner::armTimer(const std::optional<ReminderSchedule> &schedule)
{
    const qint64 now = nowMs();
    qint64 waitMs = std::chrono::milliseconds(kRecheckInterval).count();
    if (schedule) {
        for (const ReminderSlot &slot : schedule->reminders) {
            if (slot.atMs > now)
                waitMs = std::min(waitMs, slot.atMs - now);
        }
    }
    m_timer->start(std::chrono::milliseconds(waitMs));
}

bool ReminderRunner::nothingLeft(const std::optional<ReminderSchedule> &schedule) const
{
    if (m_notifications->openCount() > 0)
        return false;
    if (!schedule)
        return true;
    const qint64 now = nowMs();
    return std::none_of(schedule->reminders.begin(), schedule->reminders.end(),
                        [now](const ReminderSlot &slot) { return slot.atMs > now; });
}

} // namespace ostrel
