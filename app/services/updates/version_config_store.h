#pragma once

// Reads and writes the release policy in the cloud document "app_config/versions", and keeps
// the latest version the user put off with "Later" in the preferences store.
//
//   VersionConfigStore versions(cloud ? &cloud->store() : nullptr);
//   std::optional<VersionConfig> config = co_await versions.fetch();   // none: offline or failed
//   std::optional<QString> error = co_await versions.save(edited);     // none: saved

#include "app/services/updates/version_config.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

namespace ostrel {

class CloudStore;

// What one read of the document found. `config` is the document's policy when found, else
// the empty policy.
struct VersionFetch {
    enum class Status {
        found,   // the document was read
        missing, // there is no document yet: the empty policy stands for it
        offline, // no cloud is configured: nothing was read
        failed,  // the read failed or the document is malformed; `error` says why
    };

    Status status = Status::offline;
    VersionConfig config = VersionConfig::empty();
    QString error;

    // Whether the cloud answered what it holds, so that a save replaces only what was seen.
    bool answered() const { return status == Status::found || status == Status::missing; }
};

class VersionConfigStore {
public:
    static inline const QString kDocumentPath = QStringLiteral("app_config/versions");
    static inline const QString kReadLogPrefix = QStringLiteral("Version config read skipped: ");
    static inline const QString kWriteLogPrefix = QStringLiteral("Version config write failed: ");
    static inline const QString kNotConfiguredMessage = QStringLiteral("Firebase is not configured.");
    // A save that the cloud has not confirmed by then is reported as failed.
    static constexpr std::chrono::seconds kWriteLimit{8};

    // `store` is the cloud database of this run (none: offline) and must outlive this object.
    explicit VersionConfigStore(CloudStore *store = nullptr) : m_store(store) {}

    bool hasCloud() const { return m_store != nullptr; }

    // One read, telling a missing document from a failed read. Never throws; a failure is
    // written to the debug log.
    QCoro::Task<VersionFetch> read() const;
    // The policy, the empty policy for a missing document, or none (offline: quietly; a
    // failed read or a malformed document: logged).
    QCoro::Task<std::optional<VersionConfig>> fetch() const;
    // Replaces the whole document with the config. None on success, else the message to show;
    // a failure is written to the debug log. Never throws.
    QCoro::Task<std::optional<QString>> save(VersionConfig config) const;

private:
    CloudStore *m_store;
};

inline const QString kDismissedLatestKey = QStringLiteral("update.dismissedLatest");

// The latest version last put off with "Later", or none. An empty folder means the
// preferences store's default.
QCoro::Task<std::optional<QString>> loadDismissedLatest(QString storeFolder = {});
QCoro::Task<> saveDismissedLatest(QString version, QString storeFolder = {});

} // namespace ostrel
