/*
 * Produces the profile's JSON as pieces and keeps the encoded text for reuse. Each small list
 * lives in a ListText, which holds one text per item and blocks of up to kBlockItems items joined
 * by commas. update() diffs a new list against the kept one, while letGo() and then edited() patch
 * the texts from a described in-place change. encodeNote splits a note's ink strokes and photos so
 * that unchanged ones keep their text, and notes are cached by id. encode() joins everything in
 * key order, and prime() fills the same caches within a time budget.
 */
#include "app/models/profile_data_encoder.h"

#include "app/models/record_json.h"

#include <QElapsedTimer>

#include <algorithm>

namespace ostrel {

namespace {

template <class T>
QByteArray encodeRecord(const T &record)
{
    // Every freshly encoded record is json::dump of its toJson, the same text a full dump holds,
    // which is what lets kept and fresh texts be mixed.
    return json::dump(record.toJson());
}

const QByteArray kComma = QByteArrayLiteral(",");

// The text of each item, reusing a kept one where the item at the same place, or else the one
// `sameAs` finds, is equal.
template <class T, class Find>
QList<QByteArray> itemTexts(const QList<T> &items, const QList<T> &before, const QList<QByteArray> &beforeTexts,
                            Find sameAs)
{
    // Kept texts are used only when `before` and `beforeTexts` have equal sizes, so that the texts
    // belong to `before`; otherwise every item is encoded. When the item at the same index
    // differs, `sameAs` may name another index, and -1 means encode.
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

void appendJoined(TextPieces &out, const QList<QByteArray> &texts)
{
    // Each text goes in as its own piece with a comma piece between, so no joined copy of the
    // texts is made.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out.append(kComma);
        out.append(texts[i]);
    }
}

} // namespace

// Items per block: a change joins one block of about this many items again.
constexpr qsizetype kBlockItems = 128;

template <class T>
bool ProfileDataEncoder::ListText<T>::isMadeFrom(const QList<T> &list) const
{
    // A copied list shares its items: the same items at the same place is the same list.
    return m_made && !m_letGo && list.size() == m_list.size() && list.constData() == m_list.constData();
}

template <class T>
void ProfileDataEncoder::ListText<T>::letGo()
{
    // Only the kept list is dropped; m_itemTexts and m_blocks still describe the list as it was,
    // and edited() patches them.
    m_list = QList<T>();
    m_letGo = true;
}

template <class T>
qsizetype ProfileDataEncoder::ListText<T>::blockOf(qsizetype index) const
{
    // Walks the block counts from the start: with blocks of 128, 128 and 5 items, index 130 falls
    // in block 1. An index past the last item gives -1.
    qsizetype start = 0;
    for (qsizetype b = 0; b < m_blocks.size(); ++b) {
        if (index < start + m_blocks[b].count)
            return b;
        start += m_blocks[b].count;
    }
    return -1;
}

template <class T>
void ProfileDataEncoder::ListText<T>::rejoinBlock(qsizetype block)
{
    qsizetype start = 0;
    for (qsizetype b = 0; b < block; ++b)
        start += m_blocks[b].count;
    Block &target = m_blocks[block];
    // Reserves the items' bytes plus one per item, which covers the commas between them.
    qsizetype bytes = target.count;
    for (qsizetype i = start; i < start + target.count; ++i)
        bytes += m_itemTexts[i].size();
    QByteArray text;
    text.reserve(bytes);
    for (qsizetype i = start; i < start + target.count; ++i) {
        if (i > start)
            text.append(',');
        text.append(m_itemTexts[i]);
    }
    target.text = std::move(text);
}

template <class T>
void ProfileDataEncoder::ListText<T>::edited(const QList<T> &list, const ListEdit &edit)
{
    const qsizetype before = m_itemTexts.size();
    // The edit must follow a letGo and add up: with 10 kept texts, removed {2, 5} and one
    // appended, the list must hold 9. A replaced index must lie among the records that were there
    // before, not among the appended ones.
    const bool fits = m_made && m_letGo && before - edit.removed.size() + edit.appended == list.size() &&
                      edit.replaced < list.size() - edit.appended;
    if (!fits) {
        // Not told what it needs: made afresh from the list.
        m_made = false;
        m_letGo = false;
        update(list);
        return;
    }
    QList<qsizetype> dirty;
    // Positions are removed from the last one back, because removing an earlier one first would
    // shift the later ones. A block can drop to zero items here, and appendTo skips such blocks.
    for (auto it = edit.removed.crbegin(); it != edit.removed.crend(); ++it) {
        const qsizetype block = blockOf(*it);
        m_itemTexts.removeAt(*it);
        --m_blocks[block].count;
        dirty.append(block);
    }
    if (edit.replaced >= 0) {
        // This index counts positions after the removals, which m_itemTexts now matches.
        m_itemTexts[edit.replaced] = encodeRecord(list[edit.replaced]);
        dirty.append(blockOf(edit.replaced));
    }
    for (qsizetype i = list.size() - edit.appended; i < list.size(); ++i) {
        m_itemTexts.append(encodeRecord(list[i]));
        // Appended records fill the last block up to kBlockItems and then start a new one.
        if (m_blocks.isEmpty() || m_blocks.last().count >= kBlockItems)
            m_blocks.append(Block{});
        ++m_blocks.last().count;
        dirty.append(m_blocks.size() - 1);
    }
    std::sort(dirty.begin(), dirty.end());
    dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
    for (const qsizetype block : std::as_const(dirty))
        rejoinBlock(block);
    // The new kept copy shares the caller's items, so the next update() with the same list returns
    // at once.
    m_list = list;
    m_letGo = false;
}

template <class T>
void ProfileDataEncoder::ListText<T>::rejoin(qsizetype fromBlock, qsizetype toBlock, qsizetype first, qsizetype end)
{
    QList<Block> blocks;
    // Cuts the items into runs of kBlockItems: items [0, 300) become blocks of 128, 128 and 44.
    // These replace blocks [fromBlock, toBlock), which must have held the same items before the
    // change.
    for (qsizetype at = first; at < end; at += kBlockItems) {
        Block block;
        block.count = std::min(kBlockItems, end - at);
        qsizetype bytes = block.count;
        for (qsizetype i = at; i < at + block.count; ++i)
            bytes += m_itemTexts[i].size();
        block.text.reserve(bytes);
        for (qsizetype i = at; i < at + block.count; ++i) {
            if (i > at)
                block.text.append(',');
            block.text.append(m_itemTexts[i]);
        }
        blocks.append(std::move(block));
    }
    m_blocks.remove(fromBlock, toBlock - fromBlock);
    for (qsizetype i = 0; i < blocks.size(); ++i)
        m_blocks.insert(fromBlock + i, std::move(blocks[i]));
}

template <class T>
void ProfileDataEncoder::ListText<T>::update(const QList<T> &list)
{
    if (isMadeFrom(list))
        return;
    if (m_letGo) {
        // Changed without being told how: nothing to compare with, so made afresh.
        m_made = false;
        m_letGo = false;
    }
    if (!m_made) {
        // On the first make, or after an unannounced change, every item is encoded and the blocks
        // are built from scratch.
        m_itemTexts.clear();
        m_itemTexts.reserve(list.size());
        for (const T &record : list)
            m_itemTexts.append(encodeRecord(record));
        m_blocks.clear();
        rejoin(0, 0, 0, list.size());
        m_made = true;
        m_list = list;
        return;
    }

    // The unchanged items at both ends; only those between are looked at further.
    const QList<T> &old = m_list;
    const qsizetype oldSize = old.size();
    const qsizetype newSize = list.size();
    // Matching runs at the start and at the end, the end run limited to what the start run left.
    // With old [A, B, C] and new [A, C], head is 1 and tail is 1, so old [B] is compared against
    // new [].
    const qsizetype shorter = std::min(oldSize, newSize);
    qsizetype head = 0;
    while (head < shorter && old[head] == list[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && old[oldSize - 1 - tail] == list[newSize - 1 - tail])
        ++tail;
    const qsizetype oldEnd = oldSize - tail;
    const qsizetype newEnd = newSize - tail;

    // Between them, walk both lists: an item equal to the old one keeps its text, one left out
    // (a removal) is stepped over, anything else is encoded.
    QList<QByteArray> middle;
    middle.reserve(newEnd - head);
    qsizetype o = head;
    // A text is reused only when old[o] equals list[n], so a wrong guess costs an encode, never a
    // wrong text. The look-ahead is one item: old[o] is skipped when old[o + 1] matches, and after
    // an encode o stays put when list[n + 1] matches old[o], as for an insertion.
    for (qsizetype n = head; n < newEnd; ++n) {
        if (o + 1 < oldEnd && !(old[o] == list[n]) && old[o + 1] == list[n])
            ++o; // old[o] was removed
        if (o < oldEnd && old[o] == list[n]) {
            middle.append(m_itemTexts[o]);
            ++o;
            continue;
        }
        middle.append(encodeRecord(list[n]));
        const bool inserted = o < oldEnd && n + 1 < newEnd && old[o] == list[n + 1];
        if (o < oldEnd && !inserted)
            ++o; // replaced
    }
    // When the count is unchanged, the texts are overwritten in place; a small middle is removed
    // and inserted; otherwise a new list is built from head, middle and the untouched tail.
    if (middle.size() == oldEnd - head) {
        for (qsizetype i = 0; i < middle.size(); ++i)
            m_itemTexts[head + i] = middle[i];
    } else if (middle.size() + (oldEnd - head) <= 2 * kBlockItems) {
        m_itemTexts.remove(head, oldEnd - head);
        for (qsizetype i = 0; i < middle.size(); ++i)
            m_itemTexts.insert(head + i, middle[i]);
    } else {
        m_itemTexts = m_itemTexts.first(head) + middle + m_itemTexts.sliced(oldEnd);
    }

    // The blocks that held the old items [head, oldEnd) are joined again; an insertion at the
    // end goes into the last block.
    qsizetype fromBlock = 0, blockStart = 0;
    while (fromBlock < m_blocks.size() && blockStart + m_blocks[fromBlock].count <= head &&
           !(fromBlock == m_blocks.size() - 1 && head == oldSize)) {
        blockStart += m_blocks[fromBlock].count;
        ++fromBlock;
    }
    qsizetype toBlock = fromBlock, oldItemsEnd = blockStart;
    while (toBlock < m_blocks.size() && (oldItemsEnd < oldEnd || toBlock == fromBlock)) {
        oldItemsEnd += m_blocks[toBlock].count;
        ++toBlock;
    }
    // The end moves by the size change, because the items after the middle now sit that much
    // further on.
    rejoin(fromBlock, toBlock, blockStart, oldItemsEnd + (newSize - oldSize));
    m_list = list;
}

template <class T>
void ProfileDataEncoder::ListText<T>::appendTo(TextPieces &out, const QList<T> &list)
{
    static const QByteArray open = QByteArrayLiteral("[");
    static const QByteArray close = QByteArrayLiteral("]");
    // The texts are brought in line with `list` first. `first` puts commas only between non-empty
    // blocks.
    update(list);
    out.append(open);
    bool first = true;
    for (const Block &block : std::as_const(m_blocks)) {
        if (block.count == 0)
            continue;
        if (!first)
            out.append(kComma);
        out.append(block.text);
        first = false;
    }
    out.append(close);
}

// Mirrors Note::toJson and Handwriting::toJson key for key, so that only the ink strokes and
// photos that changed are encoded again; the encoder's tests hold the result to
// json::dump(note.toJson()), byte for byte.
ProfileDataEncoder::EncodedNote ProfileDataEncoder::encodeNote(const Note &note, const EncodedNote *before)
{
    // `out.note` keeps a copy so that the next encode can compare against it and reuse the split
    // stroke and photo texts.
    EncodedNote out{note, {}, {}, {}};
    // The note without ink and photos, which come between the spans and the times.
    Note bare = note;
    bare.ink.reset();
    bare.photos.clear();
    const QByteArray bareText = encodeRecord(bare);
    const QByteArray tail = QByteArrayLiteral(",\"createdAt\":") + json::dump(json::timeJson(note.createdAt)) +
                            QByteArrayLiteral(",\"updatedAt\":") + json::dump(json::timeJson(note.updatedAt)) + '}';
    // The bare note must end with the two times and the closing brace. Then the part before `tail`
    // is emitted, ink and photos follow, and `tail` closes the note.
    if (!bareText.endsWith(tail)) {
        out.pieces.append(encodeRecord(note)); // a layout this does not know: whole
        return out;
    }
    out.pieces.append(bareText.first(bareText.size() - tail.size()));

    if (const EscapedSpan *stored = note.ink.storedText()) {
        // Never changed since it was read: its stored text goes back as it is.
        out.pieces.append(QByteArrayLiteral(",\"ink\":"));
        out.pieces.append(*stored);
    } else if (note.ink) {
        // The ink's own text around its strokes: "]}", or "],"space":"page"}" for page space.
        const QByteArray open = QByteArrayLiteral("{\"strokes\":[");
        // frame is an empty-stroke Handwriting with the same space. Only when it starts with
        // `{"strokes":[]` can strokes be spliced in after `open`, with the rest of frame as the
        // closing text.
        const QByteArray frame = encodeRecord(Handwriting{{}, note.ink->space});
        if (!frame.startsWith(open + ']')) {
            out.pieces.append(QByteArrayLiteral(",\"ink\":") + encodeRecord(*note.ink));
        } else {
            const QList<InkStroke> &strokes = note.ink->strokes;
            const QList<InkStroke> keptStrokes =
                before && before->note.ink ? before->note.ink->strokes : QList<InkStroke>();
            // When the previous encoding did not split its strokes, its texts are empty, so if it
            // had strokes the sizes differ and itemTexts encodes every stroke.
            const QList<QByteArray> keptTexts = before ? before->strokes : QList<QByteArray>();
            if (strokes == keptStrokes && keptTexts.size() == strokes.size()) {
                out.strokes = keptTexts;
            } else {
                // A stroke that moved in the list (one before it was erased) still shares its points.
                QHash<const InkPoint *, qsizetype> byPoints;
                out.strokes = itemTexts(strokes, keptStrokes, keptTexts, [&](const InkStroke &stroke) -> qsizetype {
                    // The pointer index is built once, on the first stroke the positional check
                    // misses, and a match must still compare equal.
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

    if (const EscapedSpan *stored = note.photos.storedText()) {
        out.pieces.append(QByteArrayLiteral(",\"photos\":"));
        out.pieces.append(*stored);
    } else if (!note.photos.isEmpty()) {
        const QList<NotePhoto> keptPhotos = before ? before->note.photos.get() : QList<NotePhoto>();
        const QList<QByteArray> keptTexts = before ? before->photos : QList<QByteArray>();
        if (note.photos == keptPhotos && keptTexts.size() == note.photos.size()) {
            out.photos = keptTexts;
        } else {
            out.photos = itemTexts(note.photos.get(), keptPhotos, keptTexts,
                                   [&](const NotePhoto &photo) -> qsizetype {
                                       // Photos not at their old index are matched by id, and the
                                       // kept text is reused only when that photo is unchanged.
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
template <>
ProfileDataEncoder::ListText<Bookmark> &ProfileDataEncoder::listText<Bookmark>()
{
    return m_bookmarks;
}
template <>
ProfileDataEncoder::ListText<Underline> &ProfileDataEncoder::listText<Underline>()
{
    return m_underlines;
}
template <>
ProfileDataEncoder::ListText<DeletionRecord> &ProfileDataEncoder::listText<DeletionRecord>()
{
    return m_deletedItems;
}
template <>
ProfileDataEncoder::ListText<ReadingMark> &ProfileDataEncoder::listText<ReadingMark>()
{
    return m_readingMarks;
}

template <class T>
void ProfileDataEncoder::letGo()
{
    listText<T>().letGo();
}

template <class T>
void ProfileDataEncoder::edited(const QList<T> &list, const ListEdit &edit)
{
    listText<T>().edited(list, edit);
}

// These definitions exist only in this file. Memos have no listText specialization, so letGo and
// edited exist only for these four lists.
template void ProfileDataEncoder::letGo<Bookmark>();
template void ProfileDataEncoder::letGo<Underline>();
template void ProfileDataEncoder::letGo<DeletionRecord>();
template void ProfileDataEncoder::letGo<ReadingMark>();
template void ProfileDataEncoder::edited<Bookmark>(const QList<Bookmark> &, const ListEdit &);
template void ProfileDataEncoder::edited<Underline>(const QList<Underline> &, const ListEdit &);
template void ProfileDataEncoder::edited<DeletionRecord>(const QList<DeletionRecord> &, const ListEdit &);
template void ProfileDataEncoder::edited<ReadingMark>(const QList<ReadingMark> &, const ListEdit &);

TextPieces ProfileDataEncoder::encode(const ProfileData &data)
{
    // Notes are rebuilt only when the list differs from the one last encoded. An equal kept note
    // with the same id reuses its pieces; otherwise encodeNote runs with the kept one as `before`.
    // The new map replaces m_notes, so notes that left the list are dropped, including any that
    // prime() stored.
    if (!m_notesMade || data.notes != m_noteList) {
        QHash<QString, EncodedNote> notes;
        notes.reserve(data.notes.size());
        auto text = std::make_shared<TextPieces>();
        for (qsizetype i = 0; i < data.notes.size(); ++i) {
            const Note &note = data.notes[i];
            const auto kept = m_notes.constFind(note.id);
            const EncodedNote *before = kept != m_notes.constEnd() ? &*kept : nullptr;
            EncodedNote encoded = before && before->note == note ? *before : encodeNote(note, before);
            if (i > 0)
                text->append(kComma);
            // Each note's pieces go in as one nested shared group, not copied piece by piece.
            text->append(std::make_shared<const TextPieces>(encoded.pieces));
            notes.insert(note.id, std::move(encoded));
        }
        m_notesMade = true;
        m_noteList = data.notes;
        m_notesText = std::move(text);
        m_notes = std::move(notes);
    }

    TextPieces out;
    out.reserve(1024);
    out.append(QByteArrayLiteral("{\"bookmarks\":"));
    m_bookmarks.appendTo(out, data.bookmarks);
    out.append(QByteArrayLiteral(",\"underlines\":"));
    m_underlines.appendTo(out, data.underlines);
    out.append(QByteArrayLiteral(",\"memos\":"));
    m_memos.appendTo(out, data.memos);
    out.append(QByteArrayLiteral(",\"notes\":["));
    out.append(m_notesText);
    out.append(QByteArrayLiteral("],\"deletedItems\":"));
    m_deletedItems.appendTo(out, data.deletedItems);
    out.append(QByteArrayLiteral(",\"readingMarks\":"));
    m_readingMarks.appendTo(out, data.readingMarks);
    out.append(QByteArrayLiteral(",\"lastPosition\":"));
    out.append(data.lastPosition ? encodeRecord(*data.lastPosition) : QByteArrayLiteral("null"));
    out.append(QByteArrayLiteral(",\"fontSize\":"));
    // fontSize goes through Json and json::dump, as in the full dump, so the number is written the
    // same way.
    out.append(json::dump(Json(data.fontSize)));
    out.append(QByteArrayLiteral("}"));
    return out;
}

bool ProfileDataEncoder::prime(const ProfileData &data, double budgetMs)
{
    QElapsedTimer timer;
    timer.start();
    // True once the elapsed time reaches the budget. It is checked only between steps, so a single
    // step can run past it.
    const auto spent = [&] { return double(timer.nsecsElapsed()) / 1e6 >= budgetMs; };
    // The small lists are updated before the first check on every call; an unchanged shared list
    // returns at once.
    m_bookmarks.update(data.bookmarks);
    m_underlines.update(data.underlines);
    if (spent())
        return false;
    m_memos.update(data.memos);
    m_deletedItems.update(data.deletedItems);
    m_readingMarks.update(data.readingMarks);
    if (m_notesMade && data.notes == m_noteList)
        return true;
    // A different notes list, by items or by size, restarts the walk. The same list resumes at
    // m_primedNotes, so a call that ran out of budget carries on where it stopped.
    if (data.notes.constData() != m_primingNotes.constData() || data.notes.size() != m_primingNotes.size()) {
        m_primingNotes = data.notes;
        m_primedNotes = 0;
    }
    // Kept by id, where encode() looks for a note's text before it encodes it.
    for (; m_primedNotes < m_primingNotes.size(); ++m_primedNotes) {
        if (spent())
            return false;
        const Note &note = m_primingNotes[m_primedNotes];
        const auto kept = m_notes.constFind(note.id);
        // Only m_notes is filled here. encode() then finds each note kept by id and equal, and
        // builds m_notesText from those.
        if (kept == m_notes.constEnd() || !(kept->note == note))
            m_notes.insert(note.id, encodeNote(note, kept == m_notes.constEnd() ? nullptr : &*kept));
    }
    return true;
}

} // namespace ostrel
