/*
 * Sends anonymous usage marks. record() blocks overlapping passes. runPass() makes sure a
 * well-formed install id is stored, then lists the install, day, week and month periods. For each
 * period whose current key differs from the value stored under kSentKeyPrefix, it calls create(),
 * which writes one document whose id joins period, key and install id. Accepted periods are
 * stored, so a repeat pass skips them and a rejected one is retried later; the weak copy of
 * m_lifetime lets a pass notice the object is gone.
 */
#include "app/services/usage/usage_ping.h"

#include "app/core/async.h"
#include "app/core/build_settings.h"
#include "app/core/clock.h"
#include "app/core/debug_log.h"
#include "app/core/ids.h"
#include "app/platform/cloud/usage_client.h"
#include "app/platform/preferences_store.h"
#include "app/services/usage/usage_keys.h"

#include <QRegularExpression>

namespace ostrel {

UsagePing &UsagePing::instance()
{
    // Lives as long as the process: never destroyed after the application object it uses.
    static UsagePing *ping = new UsagePing();
    return *ping;
}

UsagePing::UsagePing(QString storeFolder, CloudOptions options)
    : m_storeFolder(std::move(storeFolder))
    , m_client(std::make_shared<UsageClient>(std::move(options)))
{
}

UsagePing::~UsagePing() = default;

QCoro::Task<> UsagePing::record(bool signedIn)
{
    if (m_busy)
        co_return;
    m_busy = true;
    // The pass holds only this weak copy: once the object is destroyed and m_lifetime freed, it
    // expires, and neither the pass nor this method uses members again.
    const std::weak_ptr<int> alive = m_lifetime;
    try {
        co_await runPass(m_storeFolder, m_client, alive, signedIn);
    } catch (...) {
        // Periods already stored stay stored; the rest is tried at the next pass.
        debugLog(kLogPrefix + errorText(std::current_exception()));
    }
    // When the object is gone, m_busy belongs to freed memory and is not written.
    if (!alive.expired())
        m_busy = false;
}

QCoro::Task<> UsagePing::runPass(QString storeFolder, std::shared_ptr<UsageClient> client, std::weak_ptr<int> alive,
                                 bool signedIn)
{
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::open(storeFolder);
    static const QRegularExpression idPattern(kInstallIdPattern);
    QString installId = store->getString(kInstallIdKey).value_or(QString());
    // A missing or malformed id is replaced and stored before any document names it, so later
    // documents of this installation carry the same id.
    if (!idPattern.match(installId).hasMatch()) {
        installId = newId();
        co_await store->setString(kInstallIdKey, installId);
    }

    const Timestamp now = Clock::instance().now();
    const QString day = usageDayKey(now);
    QList<QPair<QString, QString>> periods;
    // The install period is queued only until its sent key exists; its value is the day of the
    // first pass, so a later day does not count the install again.
    if (!store->containsKey(kSentKeyPrefix + u'i'))
        periods.append({QStringLiteral("i"), day});
    periods.append({QStringLiteral("d"), day});
    periods.append({QStringLiteral("w"), usageWeekKey(now)});
    periods.append({QStringLiteral("m"), usageMonthKey(now)});

    for (const auto &[period, value] : std::as_const(periods)) {
        const QString sentKey = kSentKeyPrefix + period;
        // Already counted, so no network call. A new day changes the day key and "d" is sent
        // again, while "w" waits for the next Monday.
        if (store->getString(sentKey) == value)
            continue;
        if (alive.expired())
            co_return;
        const bool accepted = co_await create(*client, installId, value, period, signedIn);
        // A rejected write leaves the sent key as it was, so the next pass tries that period
        // again.
        if (accepted)
            co_await store->setString(sentKey, value);
    }
}

QCoro::Task<bool> UsagePing::create(UsageClient &client, QString installId, QString value, QString period,
                                    bool signedIn)
{
    // The id is the same for each write of one period and installation, such as d_<day
    // key>_<install id>, so a repeat write hits the existing document instead of adding another.
    const QString documentId = period + u'_' + value + u'_' + installId;
    QList<QPair<QString, CloudValue>> fields{
        {QStringLiteral("period"), period},
        {QStringLiteral("key"), value},
        {QStringLiteral("platform"), QString::fromUtf8(build::platformName)},
        {QStringLiteral("version"), QString::fromUtf8(build::appVersion)},
        {QStringLiteral("signedIn"), signedIn},
    };
    const int status = co_await client.createDocument(kCollection, documentId, std::move(fields));
    // 409: the document exists, so this period was counted before.
    co_return status == 200 || status == 409;
}

} // namespace ostrel
