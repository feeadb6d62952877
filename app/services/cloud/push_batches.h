#pragma once

// Splitting a push into commits the database accepts. A push sends the same records again
// until the cloud acknowledges them, so one commit the database refuses for its size would
// stop sync for good: a batch holds at most 200 steps and stays under the size of one
// request, and a document too large to store is left out with a log line naming it, so the
// rest still syncs.

#include "app/platform/cloud/cloud_write.h"
#include "app/services/cloud/push_steps.h"

#include <QList>

namespace ostrel {

struct PushBatchLimits {
    int maxSteps = 200;
    // What the database stores in one document.
    qint64 maxDocumentBytes = 1024 * 1024;
    // One commit request may carry 10 MiB; the estimate below keeps a margin.
    qint64 maxRequestBytes = 9 * 1024 * 1024;
};

// One commit of a push, and the indices of the steps it carries.
struct PushCommit {
    CloudWriteBatch writes;
    QList<qsizetype> steps;
};

// The steps in order, in as few commits as the limits allow; a step's writes never part.
QList<PushCommit> planPushCommits(const QList<PushStep> &steps, const PushBatchLimits &limits = {});
// The same, the batches only.
QList<CloudWriteBatch> planPushBatches(const QList<PushStep> &steps, const PushBatchLimits &limits = {});

// The size the database counts for a stored document: its name, field names and values.
qint64 storedDocumentSize(const QString &path, const CloudValue::Map &fields);
// An upper estimate of a write's size in a commit request.
qint64 requestSizeOf(const CloudWrite &write);

} // namespace ostrel
