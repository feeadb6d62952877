/*
 * Builds the op list of a record change and reassembles stored rows. put, remove and removeAll
 * each append one Op to m_ops in call order. wholeText reads every member kept apart through its
 * StoredMember, which fetches once under its mutex. It then splices the texts back into the row
 * with withMembers.
 */
#include "app/platform/record_set.h"

#include "app/core/json.h"
#include "app/core/stored_data_error.h"

namespace ostrel {

void RecordChange::put(QString part, qint64 position, RecordText text, QList<Member> members, QStringList kept)
{
    Op op;
    op.kind = Op::Kind::put;
    op.part = std::move(part);
    op.position = position;
    op.text = std::move(text);
    op.members = std::move(members);
    op.keptMembers = std::move(kept);
    m_ops.append(std::move(op));
}

void RecordChange::remove(QString part, qint64 position)
{
    Op op;
    op.kind = Op::Kind::remove;
    op.part = std::move(part);
    op.position = position;
    m_ops.append(std::move(op));
}

void RecordChange::removeAll()
{
    Op op;
    op.kind = Op::Kind::removeAll;
    m_ops.append(std::move(op));
}

QByteArray StoredMember::text() const
{
    keep();
    const std::lock_guard lock(m_mutex);
    // A fetch that threw leaves m_text empty, and its message is thrown again on every later call.
    if (!m_text)
        throw StoredDataError({}, m_error.toStdString());
    return *m_text;
}

void StoredMember::keep() const
{
    const std::lock_guard lock(m_mutex);
    if (m_text || !m_fetch)
        return;
    try {
        m_text = m_fetch();
    } catch (const std::exception &e) {
        m_error = QString::fromUtf8(e.what());
    }
    // Cleared whether the fetch worked or threw, so it runs at most once and a failure is never
    // retried.
    m_fetch = nullptr;
}

QByteArray StoredRecord::wholeText() const
{
    if (members.isEmpty())
        return text;
    QList<std::pair<QString, QByteArray>> texts;
    for (const auto &[name, member] : members)
        texts.append({name, member->text()});
    return withMembers(text, texts);
}

QByteArray withMembers(const QByteArray &object, const QList<std::pair<QString, QByteArray>> &members)
{
    qsizetype end = object.size();
    while (end > 0 && QChar::isSpace(uchar(object[end - 1])))
        --end;
    if (end == 0 || object[end - 1] != '}')
        throw StoredDataError({}, "a stored row with members kept apart is not a JSON object");
    qsizetype inner = end - 1;
    while (inner > 0 && QChar::isSpace(uchar(object[inner - 1])))
        --inner;
    // Decides whether the first added member needs a comma: "{}" with ("a", "1") gives {"a":1},
    // while {"b":2} gives {"b":2,"a":1}.
    bool empty = inner > 0 && object[inner - 1] == '{';
    QByteArray out = object.left(end - 1);
    for (const auto &[name, text] : members) {
        if (!empty)
            out += ',';
        empty = false;
        out += json::dump(Json(ss(name)));
        out += ':';
        out += text;
    }
    out += '}';
    return out;
}

} // namespace ostrel
