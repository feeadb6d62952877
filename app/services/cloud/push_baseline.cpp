#include "app/services/cloud/push_baseline.h"

namespace ostrel {

namespace {

// Whether a merge-set of `fields` would leave `stored` as it is: every value it names is
// there already (a map it names field by field, as the field mask does); the server's time
// is left aside.
bool containsFields(const CloudValue::Map &stored, const CloudValue::Map &fields)
{
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (it->isWriteMarker())
            continue;
        const auto found = stored.constFind(it.key());
        if (found == stored.cend())
            return false;
        if (it->isMap() && !it->asMap().isEmpty()) {
            if (!found->isMap() || !containsFields(found->asMap(), it->asMap()))
                return false;
        } else if (!(*found == *it)) {
            return false;
        }
    }
    return true;
}

} // namespace

void PushBaseline::start(QString profileKey)
{
    m_profileKey = std::move(profileKey);
    m_sources.clear();
    ++m_generation;
}

void PushBaseline::forget()
{
    m_profileKey.reset();
    m_sources.clear();
    ++m_generation;
}

void PushBaseline::acknowledge(const PushStep &step)
{
    m_sources.insert(step.key, step.source);
    // The item's document went with the record.
    if (const DeletionPush *deletion = std::get_if<DeletionPush>(&step.source); deletion && deletion->removesItem)
        m_sources.remove(deletion->record.collection + u'/' + deletion->record.itemId);
}

void PushBaseline::takePulled(const CloudCollections &pulled, const QList<PushStep> &steps)
{
    QHash<QString, const CloudValue::Map *> stored;
    for (const QList<CloudDocument> *documents : {&pulled.bookmarks, &pulled.underlines, &pulled.memos, &pulled.notes,
                                                  &pulled.deletions, &pulled.readingMarks}) {
        for (const CloudDocument &document : *documents)
            stored.insert(document.path, &document.fields);
    }
    // Keys with a "/" name documents of the pulled collections; the pull knows them better.
    for (auto it = m_sources.begin(); it != m_sources.end();) {
        if (it.key().contains(u'/'))
            it = m_sources.erase(it);
        else
            ++it;
    }
    for (const PushStep &step : steps) {
        if (!step.key.contains(u'/'))
            continue;
        bool held = true;
        for (const CloudWrite &write : step.writes) {
            const auto found = stored.constFind(write.path);
            if (write.kind == CloudWrite::Kind::remove)
                held = found == stored.cend();
            else
                held = found != stored.cend() && write.kind == CloudWrite::Kind::mergeSet &&
                       containsFields(**found, write.fields);
            if (!held)
                break;
        }
        if (held)
            m_sources.insert(step.key, step.source);
    }
}

} // namespace ostrel
