#pragma once

// The cloud's acknowledgement of a write is waited for at most 8 seconds; past that the
// write is taken as queued until the network returns, and the caller hears so.

#include "app/platform/cloud/cloud_document.h"

#include <QCoroTask>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace ostrel {

class CloudStore;

class WaitingForNetwork : public std::runtime_error {
public:
    static inline const QString kMessage =
        QStringLiteral("Waiting for network; changes are saved and will sync later.");

    WaitingForNetwork();
};

inline constexpr std::chrono::seconds kServerAckLimit{8};

// Waits for the write at most kServerAckLimit; then throws WaitingForNetwork.
QCoro::Task<> awaitServerAck(QCoro::Task<> write);

// Reads with the client layer's time limits; a read that takes longer fails with
// CloudStoreError "deadline-exceeded", so no caller waits on a silent network forever.
QCoro::Task<std::optional<CloudDocument>> readDocumentWithinLimit(CloudStore &store, QString path);
QCoro::Task<QList<CloudDocument>> readCollectionWithinLimit(CloudStore &store, QString collectionPath);

} // namespace ostrel
