#include "app/models/profile_data_encoder.h"

#include "app/models/record_json.h"

namespace ostrel {

namespace {

// The keys the kept texts are found by; a key names at most one record of its list.
QString recordKey(const Bookmark &b) { return b.id; }
QString recordKey(const Underline &u) { return u.id; }
QString recordKey(const VerseMemo &m) { return m.id; }
QString recordKey(const DeletionRecord &r) { return r.collection + u':' + r.itemId; }
QString recordKey(const ReadingMark &m) { return m.id(); }

template <class T>
QByteArray encodeRecord(const T &record)
{
    return json::dump(record.toJson());
}

const QByteArray kComma = QByteArrayLiteral(",");

// The text of each item, reusing a kept one where the item at the same place, or else the one
// `sameAs` finds, is equal.
template <class T, class Find>
QList<QByteArray> itemTexts(const QList<T> &items, const QList<T> &before, const QList<QByteArray> &beforeTexts,
                            Find sameAs)
{
    QList<QByteArray> texts;
    texts.reserve(items.size());
    const bool kept = before.size() == beforeTexts.size();
    for (qsizetype i = 0; i < items.size(); ++i) {
        qsizetype at = -1;
        if (kept && i < before.size() && before[i] == items[i])
            at = i;
        else if (kept)
            at = sameAs(items[i]);
        texts.append(at >= 0 ? beforeTexts[at] : encodeRecord(items[i]));
    }
    return texts;
}

void appendJoined(QByteArrayList &out, const QList<QByteArray> &texts)
{
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out.append(kComma);
        out.append(texts[i]);
    }
}

} // namespace

template <class T>
const QByteArray &ProfileDataEncoder::ListText<T>::text(const QList<T> &list)
{
    if (m_made && list == m_list)
        return m_text;
    QHash<QString, Item> items;
    items.reserve(list.size());
    QByteArray out;
    out.reserve(m_text.size() + 256);
    out.append('[');
    for (qsizetype i = 0; i < list.size(); ++i) {
        const T &record = list[i];
        const QString key = recordKey(record);
        const auto kept = m_items.constFind(key);
        const QByteArray itemText = kept != m_items.constEnd() && kept->record == record ? kept->text : encodeRecord(record);
        if (i > 0)
            out.append(',');
        out.append(itemText);
        items.insert(key, Item{record, itemText});
    }
    out.append(']');
    m_made = true;
    m_list = list;
    m_text = std::move(out);
    m_items = std::move(items);
    return m_text;
}

// Mirrors Note::toJson and Handwriting::toJson key for key, so that only the ink strokes and
// photos that changed are encoded again; the encoder's tests hold the result to
// json::dump(note.toJson()), byte for byte.
ProfileDataEncoder::EncodedNote ProfileDataEncoder::encodeNote(const Note &note, const EncodedNote *before)
{
    EncodedNote out{note, {}, {}, {}};
    // The note without ink and photos, which come between the spans and the times.
    Note bare = note;
    bare.ink.reset();
    bare.photos.clear();
    const QByteArray bareText = encodeRecord(bare);
    const QByteArray tail = QByteArrayLiteral(",\"createdAt\":") + json::dump(json::timeJson(note.createdAt)) +
                            QByteArrayLiteral(",\"updatedAt\":") + json::dump(json::timeJson(note.updatedAt)) + '}';
    if (!bareText.endsWith(tail)) {
        out.pieces.append(encodeRecord(note)); // a layout this does not know: whole
        return out;
    }
    out.pieces.append(bareText.first(bareText.size() - tail.size()));

    if (note.ink) {
        // The ink's own text around its strokes: "]}", or "],"space":"page"}" for page space.
        const QByteArray open = QByteArrayLiteral("{\"strokes\":[");
        const QByteArray frame = encodeRecord(Handwriting{{}, note.ink->space});
        if (!frame.startsWith(open + ']')) {
            out.pieces.append(QByteArrayLiteral(",\"ink\":") + encodeRecord(*note.ink));
        } else {
            const QList<InkStroke> &strokes = note.ink->strokes;
            const QList<InkStroke> keptStrokes =
                before && before->note.ink ? before->note.ink->strokes : QList<InkStroke>();
            const QList<QByteArray> keptTexts = before ? before->strokes : QList<QByteArray>();
            if (strokes == keptStrokes && keptTexts.size() == strokes.size()) {
                out.strokes = keptTexts;
            } else {
                // A stroke that moved in the list (one before it was erased) still shares its points.
                QHash<const InkPoint *, qsizetype> byPoints;
                out.strokes = itemTexts(strokes, keptStrokes, keptTexts, [&](const InkStroke &stroke) -> qsizetype {
                    if (byPoints.isEmpty()) {
                        for (qsizetype i = 0; i < keptStrokes.size(); ++i)
                            byPoints.insert(keptStrokes[i].points.constData(), i);
                    }
                    const qsizetype at = byPoints.value(stroke.points.constData(), -1);
                    return at >= 0 && keptStrokes[at] == stroke ? at : -1;
                });
            }
            out.pieces.append(QByteArrayLiteral(",\"ink\":") + open);
            appendJoined(out.pieces, out.strokes);
            out.pieces.append(frame.sliced(open.size()));
        }
    }

    if (!note.photos.isEmpty()) {
        const QList<NotePhoto> keptPhotos = before ? before->note.photos : QList<NotePhoto>();
        const QList<QByteArray> keptTexts = before ? before->photos : QList<QByteArray>();
        if (note.photos == keptPhotos && keptTexts.size() == note.photos.size()) {
            out.photos = keptTexts;
        } else {
            out.photos = itemTexts(note.photos, keptPhotos, keptTexts,
                                   [&](const NotePhoto &photo) -> qsizetype {
                                       for (qsizetype i = 0; i < keptPhotos.size(); ++i) {
                                           if (keptPhotos[i].id == photo.id)
                                               return keptPhotos[i] == photo ? i : -1;
                                       }
                                       return -1;
                                   });
        }
        out.pieces.append(QByteArrayLiteral(",\"photos\":["));
        appendJoined(out.pieces, out.photos);
        out.pieces.append(QByteArrayLiteral("]"));
    }
    out.pieces.append(tail);
    return out;
}

// Mirrors ProfileData::toJson key for key (see encodeNote).
QByteArrayList ProfileDataEncoder::encode(const ProfileData &data)
{
    if (!m_notesMade || data.notes != m_noteList) {
        QHash<QString, EncodedNote> notes;
        notes.reserve(data.notes.size());
        QByteArrayList text;
        for (qsizetype i = 0; i < data.notes.size(); ++i) {
            const Note &note = data.notes[i];
            const auto kept = m_notes.constFind(note.id);
            const EncodedNote *before = kept != m_notes.constEnd() ? &*kept : nullptr;
            EncodedNote encoded = before && before->note == note ? *before : encodeNote(note, before);
            if (i > 0)
                text.append(kComma);
            text.append(encoded.pieces);
            notes.insert(note.id, std::move(encoded));
        }
        m_notesMade = true;
        m_noteList = data.notes;
        m_notesText = std::move(text);
        m_notes = std::move(notes);
    }

    QByteArrayList out;
    out.reserve(m_notesText.size() + 16);
    out.append(QByteArrayLiteral("{\"bookmarks\":"));
    out.append(m_bookmarks.text(data.bookmarks));
    out.append(QByteArrayLiteral(",\"underlines\":"));
    out.append(m_underlines.text(data.underlines));
    out.append(QByteArrayLiteral(",\"memos\":"));
    out.append(m_memos.text(data.memos));
    out.append(QByteArrayLiteral(",\"notes\":["));
    out.append(m_notesText);
    out.append(QByteArrayLiteral("],\"deletedItems\":"));
    out.append(m_deletedItems.text(data.deletedItems));
    out.append(QByteArrayLiteral(",\"readingMarks\":"));
    out.append(m_readingMarks.text(data.readingMarks));
    out.append(QByteArrayLiteral(",\"lastPosition\":"));
    out.append(data.lastPosition ? encodeRecord(*data.lastPosition) : QByteArrayLiteral("null"));
    out.append(QByteArrayLiteral(",\"fontSize\":"));
    out.append(json::dump(Json(data.fontSize)));
    out.append(QByteArrayLiteral("}"));
    return out;
}

} // namespace ostrel
