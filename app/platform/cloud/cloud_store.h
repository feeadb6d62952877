#pragma once

// The app's client of the cloud's document database. Every operation fails with a
// CloudStoreError whose code names the failure ("not-found", "permission-denied",
// "unavailable", "deadline-exceeded", ...); no request waits forever.
//
//   std::optional<CloudDocument> account = co_await store.getDocument("users/" + uid);
//   QList<CloudDocument> notes = co_await store.listDocuments("users/" + uid + "/notes",
//                                                             Deadline::after(std::chrono::seconds(60)));

#include "app/core/deadline.h"
#include "app/platform/cloud/cloud_document.h"
#include "app/platform/cloud/cloud_write.h"

#include <QCoroTask>
#include <QList>

#include <chrono>
#include <optional>

namespace ostrel {

class CloudStore {
public:
    // How long reading one collection may take, all its pages together, and one document.
    static constexpr std::chrono::seconds kCollectionReadLimit{60};
    static constexpr std::chrono::seconds kDocumentReadLimit{30};

    virtual ~CloudStore();

    // None when the document does not exist.
    virtual QCoro::Task<std::optional<CloudDocument>> getDocument(QString path) = 0;
    // Every document of the collection (all pages), in the database's order; fails with
    // "deadline-exceeded" when the pages are not all read by the deadline.
    virtual QCoro::Task<QList<CloudDocument>> listDocuments(QString collectionPath, Deadline deadline) = 0;
    // All the writes or none of them.
    virtual QCoro::Task<> commit(CloudWriteBatch batch) = 0;
};

} // namespace ostrel
