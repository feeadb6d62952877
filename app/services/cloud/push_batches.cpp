/*
 * Estimates byte sizes of cloud writes in two ways and uses them to group push steps into commits.
 * One estimate is what the database counts for a stored document; the other is what a write weighs
 * inside a REST commit request. planPushCommits walks the steps in order and drops any step whose
 * document would be too large to store. It starts a new commit when the current one reaches the
 * step count or would pass the request size. planPushBatches keeps only the writes of that plan.
 */
#include "app/services/cloud/push_batches.h"

#include "app/core/debug_log.h"

#include <QStringView>

namespace ostrel {

namespace {

// UTF-8 bytes of a text, without converting it.
qint64 utf8Size(QStringView text)
{
    qint64 bytes = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Counts per UTF-16 unit, and each half of a surrogate pair adds 2, so a pair gives the 4
        // bytes of its UTF-8 sequence. For example, "é" counts 2 and "日" counts 3.
        if (u < 0x80)
            bytes += 1;
        else if (u < 0x800 || QChar::isSurrogate(u))
            bytes += 2; // a surrogate pair makes one 4-byte sequence
        else
            bytes += 3;
    }
    return bytes;
}

// The same text inside a JSON string: quotes and backslashes doubled, control characters
// written as \u00XX.
qint64 jsonTextSize(QStringView text)
{
    // The 2 is the pair of quotes. Example: a"b is 3 UTF-8 bytes, plus 2 quotes, plus 1 for the
    // escaped quote, giving 6. A control character adds 5 because its one counted byte becomes
    // six.
    qint64 bytes = utf8Size(text) + 2;
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            bytes += 1;
        else if (c.unicode() < 0x20)
            bytes += 5;
    }
    return bytes;
}

// The database's rules: text = UTF-8 bytes + 1, numbers and times 8, flag and null 1, a map
// its field names (+1) and values, an array its values.
qint64 storedValueSize(const CloudValue &value)
{
    switch (value.kind()) {
    case CloudValue::Kind::null:
    case CloudValue::Kind::boolean:
        return 1;
    case CloudValue::Kind::string:
        return utf8Size(value.asString()) + 1;
    case CloudValue::Kind::map: {
        qint64 bytes = 0;
        const CloudValue::Map &map = value.asMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            bytes += utf8Size(it.key()) + 1 + storedValueSize(*it);
        return bytes;
    }
    case CloudValue::Kind::array: {
        qint64 bytes = 0;
        for (const CloudValue &item : value.asArray())
            bytes += storedValueSize(item);
        return bytes;
    }
    case CloudValue::Kind::arrayUnion: {
        qint64 bytes = 0;
        for (const CloudValue &item : value.unionElements())
            bytes += storedValueSize(item);
        return bytes;
    }
    default:
        // Kinds without a case of their own count as 8, numbers and times among them.
        return 8;
    }
}

// The REST form: {"stringValue": "..."}, {"mapValue": {"fields": {...}}}, ...
qint64 restValueSize(const CloudValue &value)
{
    switch (value.kind()) {
    case CloudValue::Kind::null:
        return 20;
    case CloudValue::Kind::boolean:
        return 24;
    case CloudValue::Kind::integer:
    case CloudValue::Kind::real:
        return 44;
    case CloudValue::Kind::timestamp:
        return 48;
    case CloudValue::Kind::string:
        return 16 + jsonTextSize(value.asString());
    case CloudValue::Kind::map: {
        qint64 bytes = 28;
        const CloudValue::Map &map = value.asMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            bytes += jsonTextSize(it.key()) + 2 + restValueSize(*it);
        return bytes;
    }
    case CloudValue::Kind::array: {
        qint64 bytes = 30;
        for (const CloudValue &item : value.asArray())
            bytes += restValueSize(item) + 1;
        return bytes;
    }
    case CloudValue::Kind::arrayUnion: {
        qint64 bytes = 80;
        for (const CloudValue &item : value.unionElements())
            bytes += restValueSize(item) + 1;
        return bytes;
    }
    default:
        return 80; // a server-time transform
    }
}

// The field mask of a merge-set names every leaf; a transform names its field.
qint64 maskSize(const CloudValue::Map &fields, qint64 prefixBytes)
{
    qint64 bytes = 0;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        // A leaf costs its whole dotted path plus 2. A non-empty map recurses with the longer
        // prefix, so {a:{b,c}} pays for the a segment twice. An empty map counts as one leaf.
        const qint64 path = prefixBytes + jsonTextSize(it.key()) + 2; // quoted segment and a dot
        if (it->isMap() && !it->asMap().isEmpty())
            bytes += maskSize(it->asMap(), path);
        else
            bytes += path + 2;
    }
    return bytes;
}

// The write's envelope and its document's full resource name.
constexpr qint64 kWriteOverhead = 300;

} // namespace

qint64 storedDocumentSize(const QString &path, const CloudValue::Map &fields)
{
    // Example: "users/u1/bookmarks/b1" has segments of 5, 2, 9 and 2 bytes, each plus 1, so the
    // size is 48 + 22 = 70 before the fields.
    qint64 bytes = 16 + 32;
    for (const QStringView segment : QStringView(path).split(u'/'))
        bytes += utf8Size(segment) + 1;
    return bytes + storedValueSize(CloudValue(fields));
}

qint64 requestSizeOf(const CloudWrite &write)
{
    qint64 bytes = kWriteOverhead + jsonTextSize(write.path);
    // A delete has no fields and no mask; it costs only the envelope and the quoted path.
    if (write.kind == CloudWrite::Kind::remove)
        return bytes;
    return bytes + restValueSize(CloudValue(write.fields)) + maskSize(write.fields, 0);
}

QList<PushCommit> planPushCommits(const QList<PushStep> &steps, const PushBatchLimits &limits)
{
    QList<PushCommit> batches;
    PushCommit batch;
    int stepsInBatch = 0;
    qint64 bytesInBatch = 0;
    for (qsizetype index = 0; index < steps.size(); ++index) {
        const PushStep &step = steps[index];
        qint64 stepBytes = 0;
        bool fits = true;
        for (const CloudWrite &write : step.writes) {
            if (write.kind != CloudWrite::Kind::remove) {
                const qint64 stored = storedDocumentSize(write.path, write.fields);
                // One oversized write drops the whole step, so a step's writes never go out half.
                // The skipped step's index then appears in no commit.
                if (stored > limits.maxDocumentBytes) {
                    debugLog(QStringLiteral("Sync skipped %1: %2 bytes, more than one cloud document holds (%3)")
                                 .arg(step.label)
                                 .arg(stored)
                                 .arg(limits.maxDocumentBytes));
                    fits = false;
                    break;
                }
            }
            stepBytes += requestSizeOf(write);
        }
        if (!fits)
            continue;
        // The check needs a non-empty batch, so a lone step larger than maxRequestBytes still gets
        // a commit of its own. With the default limits, 450 small steps give commits of 200, 200
        // and 50.
        if (stepsInBatch > 0 && (stepsInBatch >= limits.maxSteps || bytesInBatch + stepBytes > limits.maxRequestBytes)) {
            batches.append(std::move(batch));
            batch = PushCommit();
            stepsInBatch = 0;
            bytesInBatch = 0;
        }
        for (const CloudWrite &write : step.writes)
            batch.writes.append(write);
        // Indices refer to positions in `steps`, so each commit can be matched to the steps it
        // carries.
        batch.steps.append(index);
        ++stepsInBatch;
        bytesInBatch += stepBytes;
    }
    // Appends the last, partly filled batch. When no step is kept, the result is empty.
    if (stepsInBatch > 0)
        batches.append(std::move(batch));
    return batches;
}

QList<CloudWriteBatch> planPushBatches(const QList<PushStep> &steps, const PushBatchLimits &limits)
{
    QList<CloudWriteBatch> batches;
    for (PushCommit &commit : planPushCommits(steps, limits))
        batches.append(std::move(commit.writes));
    return batches;
}

} // namespace ostrel
