/*
 * Converts one chapter's read mark to and from JSON, with the general Json reader and the fast
 * parser sharing one template, and merges local and cloud lists into one mark per chapter id.
 */
#include "app/models/reading_mark.h"
#include "app/core/fast_json.h"
#include "app/core/json.h"

#include "app/models/record_json.h"

#include <QHash>

namespace ostrel {

QString ReadingMark::id() const
{
    return bookId + u':' + QString::number(chapter);
}

template <class J>
static ReadingMark parseReadingMark(const J &json)
{
    // A missing or null "read" field reads as true; a chapter outside 32 bits throws
    // JsonTypeError.
    return {json::reqString(json, "bookId"), json::reqInt32(json, "chapter"),
            json::optBool(json, "read").value_or(true), json::reqTime(json, "updatedAt")};
}

ReadingMark ReadingMark::fromJson(const Json &json)
{
    return parseReadingMark(json);
}

template <std::same_as<FastJson> J>
ReadingMark ReadingMark::fromJson(const J &json)
{
    return parseReadingMark(json);
}
template ReadingMark ReadingMark::fromJson<FastJson>(const FastJson &);

Json ReadingMark::toJson() const
{
    Json out = Json::object();
    out["bookId"] = ss(bookId);
    out["chapter"] = chapter;
    out["read"] = read;
    out["updatedAt"] = json::timeJson(updatedAt);
    return out;
}

QList<ReadingMark> mergeReadingMarks(const QList<ReadingMark> &local, const QList<ReadingMark> &cloud)
{
    QList<ReadingMark> out;
    QHash<QString, qsizetype> indexById;
    // Local marks are taken first, so on equal updatedAt the strict isBefore keeps the local one:
    // local and cloud "gen:1" at the same time keep local, while a cloud one a minute later
    // replaces it at index 0.
    auto take = [&](const ReadingMark &mark) {
        const QString id = mark.id();
        const auto it = indexById.constFind(id);
        if (it == indexById.constEnd()) {
            indexById.insert(id, out.size());
            out.push_back(mark);
        } else if (out[*it].updatedAt.isBefore(mark.updatedAt)) {
            out[*it] = mark;
        }
    };
    for (const ReadingMark &mark : local)
        take(mark);
    for (const ReadingMark &mark : cloud)
        take(mark);
    return out;
}

} // namespace ostrel
