#pragma once

// The session in the system keychain (one entry: the refresh token with the user's
// details). Where no keychain service answers, the session is kept in memory for this run
// only and one line says so; it is never written to a plain file.

#include "app/platform/cloud/session_store.h"

namespace ostrel {

class KeychainSessionStore final : public SessionStore {
public:
    // The keychain entry: service and key (the key names the cloud project, so sessions of
    // two projects never mix).
    KeychainSessionStore(QString service, QString key);

    QCoro::Task<std::optional<StoredSession>> load() override;
    QCoro::Task<> save(StoredSession session) override;
    QCoro::Task<> clear() override;

    bool keepsForThisRunOnly() const { return m_runOnly; }

private:
    void keepForThisRunOnly(const QString &reason);

    QString m_service;
    QString m_key;
    bool m_runOnly = false;
    std::optional<StoredSession> m_memory;
};

} // namespace ostrel
