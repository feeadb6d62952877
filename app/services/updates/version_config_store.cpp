/*
 * Wraps the cloud store's reads and writes of the release-policy document in coroutines that do
 * not throw. read() turns a time-limited document read into a VersionFetch whose status tells a
 * found, missing, offline or failed read apart. fetch() narrows that to an optional policy. save()
 * commits a one-document batch under kWriteLimit and returns an error text instead of throwing.
 * The dismissed-latest helpers open the preferences store on each call and use
 * kDismissedLatestKey.
 */
#include "app/services/updates/version_config_store.h"

#include "app/core/async.h"
#include "app/core/debug_log.h"
#include "app/core/time_limit.h"
#include "app/platform/cloud/cloud_error.h"
#include "app/platform/cloud/cloud_store.h"
#include "app/platform/preferences_store.h"
#include "app/services/cloud/waiting_for_network.h"

namespace ostrel {

QCoro::Task<VersionFetch> VersionConfigStore::read() const
{
    // Starts as offline with the empty policy, so an object without a store returns this without
    // touching the cloud.
    VersionFetch result;
    if (!m_store)
        co_return result;
    try {
        auto reading = readDocumentWithinLimit(*m_store, kDocumentPath);
        const std::optional<CloudDocument> document = co_await reading;
        if (document) {
            result.config = VersionConfig::fromMap(document->fields);
            result.status = VersionFetch::Status::found;
        } else {
            result.status = VersionFetch::Status::missing;
        }
    } catch (...) {
        // A throw from the read, its time limit or fromMap on a malformed document ends here as
        // failed, with the empty policy and an error text for the caller and the log.
        result.status = VersionFetch::Status::failed;
        result.config = VersionConfig::empty();
        result.error = errorText(std::current_exception());
        debugLog(kReadLogPrefix + result.error);
    }
    co_return result;
}

QCoro::Task<std::optional<VersionConfig>> VersionConfigStore::fetch() const
{
    const VersionFetch result = co_await read();
    // Offline and failed both become none; a missing document passes through as the empty policy
    // held in result.config.
    if (!result.answered())
        co_return std::nullopt;
    co_return result.config;
}

QCoro::Task<std::optional<QString>> VersionConfigStore::save(VersionConfig config) const
{
    if (!m_store)
        co_return kNotConfiguredMessage;
    try {
        CloudWriteBatch batch;
        batch.set(kDocumentPath, config.toMap());
        auto commit = m_store->commit(std::move(batch));
        // The time-limit error is given as a factory, which withinTimeLimit uses when the commit
        // is not confirmed within kWriteLimit; the resulting exception reaches the catch below
        // like any other commit error, so its message becomes the returned text.
        std::function<std::exception_ptr()> timedOut = [] {
            return std::make_exception_ptr(CloudStoreError(
                QStringLiteral("deadline-exceeded"),
                QStringLiteral("The cloud did not confirm the save in time. Open the page again to see what it holds.")));
        };
        auto limited = withinTimeLimit(std::move(commit), kWriteLimit, std::move(timedOut));
        co_await limited;
    } catch (...) {
        const QString error = errorText(std::current_exception());
        debugLog(kWriteLogPrefix + error);
        co_return error;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> loadDismissedLatest(QString storeFolder)
{
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::open(storeFolder);
    // Only reads; none when the key has never been set.
    co_return store->getString(kDismissedLatestKey);
}

QCoro::Task<> saveDismissedLatest(QString version, QString storeFolder)
{
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::open(storeFolder);
    co_await store->setString(kDismissedLatestKey, version);
}

} // namespace ostrel
