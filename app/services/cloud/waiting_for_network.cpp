/*
 * Puts cloud writes and reads under time limits through withinTimeLimit. A write whose server
 * acknowledgement takes longer than kServerAckLimit ends in WaitingForNetwork. A slow document or
 * collection read ends in a CloudStoreError with code "deadline-exceeded" that names the path.
 */
#include "app/services/cloud/waiting_for_network.h"

#include "app/core/deadline.h"
#include "app/core/time_limit.h"
#include "app/platform/cloud/cloud_error.h"
#include "app/platform/cloud/cloud_store.h"

namespace ostrel {

namespace {

// Returns a factory, not a ready error. It holds a copy of the path and builds a new exception
// each time withinTimeLimit calls it.
std::function<std::exception_ptr()> readTimedOut(QString path)
{
    return [path] {
        return std::make_exception_ptr(
            CloudStoreError(QStringLiteral("deadline-exceeded"), QStringLiteral("Reading %1 took too long").arg(path)));
    };
}

} // namespace

WaitingForNetwork::WaitingForNetwork() : std::runtime_error(kMessage.toStdString()) {}

QCoro::Task<> awaitServerAck(QCoro::Task<> write)
{
    co_await withinTimeLimit(std::move(write), kServerAckLimit,
                             [] { return std::make_exception_ptr(WaitingForNetwork()); });
}

QCoro::Task<std::optional<CloudDocument>> readDocumentWithinLimit(CloudStore &store, QString path)
{
    auto read = store.getDocument(path);
    co_return co_await withinTimeLimit(std::move(read), CloudStore::kDocumentReadLimit, readTimedOut(path));
}

QCoro::Task<QList<CloudDocument>> readCollectionWithinLimit(CloudStore &store, QString collectionPath)
{
    // The listing also gets its own deadline of the same length, on top of the outer time limit.
    auto read = store.listDocuments(collectionPath, Deadline::after(CloudStore::kCollectionReadLimit));
    co_return co_await withinTimeLimit(std::move(read), CloudStore::kCollectionReadLimit, readTimedOut(collectionPath));
}

} // namespace ostrel
