#pragma once

// The stored text of a profile's data, made again only where the data changed.
//
// The text is exactly json::dump(data.toJson()), given as pieces to be joined in order. The
// encoder keeps each record's encoded form with the record it came from; records are values,
// so one that compares equal to the kept record reuses its text: a note that did not change
// is not encoded again, and within a changed note only the new ink strokes and photos are.
// Unchanged lists compare in constant time, because a copied list shares its items. Within a
// list of small records (bookmarks, highlights, read marks, deletions) a change costs what it
// changes: the records around it are compared, not encoded again, and only the block of the
// text that holds it is joined anew.
//
// The kept texts can be made ahead, a step at a time (`prime`), so that loading a profile does
// not encode it and the first change still encodes only itself.
//
// A note's ink and photos that were never changed since they were read from the preferences
// file are not encoded at all: their stored text is a span of that file, copied as it is on the
// way to disk (note_parts.h). The notes' text is one group of pieces shared by every encode
// until a note changes.
//
// The profile service changes its small lists in place where it can; it tells the encoder
// first (`letGo`, so that the kept copy of the list does not make that change copy the list)
// and then what it changed (`edited`), which encodes the touched records and joins their blocks.

#include "app/models/profile_data.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>

namespace ostrel {

class ProfileDataEncoder {
public:
    // An in-place change of a list: records removed (their positions before the change, in
    // ascending order), then one record replaced at its position after the removals, then
    // records appended at the end.
    struct ListEdit {
        QList<qsizetype> removed;
        qsizetype replaced = -1;
        qsizetype appended = 0;
    };

    TextPieces encode(const ProfileData &data);
    // Before the list of these records is changed in place: the kept copy is let go.
    template <class T>
    void letGo();
    // After: what changed. A list not let go, or not matching the edit, is encoded afresh.
    template <class T>
    void edited(const QList<T> &list, const ListEdit &edit);
    // Makes some of the texts encode() will need, about `budgetMs` of work; true once all of
    // the data's texts are made. Changes to the data in between cost nothing extra.
    bool prime(const ProfileData &data, double budgetMs);
    // Forgets every kept text (another profile's data comes next).
    void clear() { *this = ProfileDataEncoder(); }

private:
    // A list of small records as one JSON array, kept as the text of each item and as blocks
    // of consecutive items joined, so that a change joins only the block it falls in.
    template <class T>
    class ListText {
    public:
        void appendTo(TextPieces &out, const QList<T> &list);
        bool isMadeFrom(const QList<T> &list) const;
        void update(const QList<T> &list);
        void letGo();
        void edited(const QList<T> &list, const ListEdit &edit);

    private:
        struct Block {
            qsizetype count = 0;
            QByteArray text; // the items' texts joined with commas
        };
        // Joins the items [first, end) again as blocks in place of the blocks [fromBlock, toBlock).
        void rejoin(qsizetype fromBlock, qsizetype toBlock, qsizetype first, qsizetype end);

        // The block holding item `index`.
        qsizetype blockOf(qsizetype index) const;
        void rejoinBlock(qsizetype block);

        bool m_made = false;
        bool m_letGo = false; // m_list was let go: only edited() may follow
        QList<T> m_list;
        QList<QByteArray> m_itemTexts; // in list order
        QList<Block> m_blocks;
    };

    template <class T>
    ListText<T> &listText();

    struct EncodedNote {
        Note note;
        TextPieces pieces;
        QList<QByteArray> strokes; // the text of each of note.ink's strokes, when split
        QList<QByteArray> photos;  // the text of each of note.photos, when split
    };
    static EncodedNote encodeNote(const Note &note, const EncodedNote *before);

    ListText<Bookmark> m_bookmarks;
    ListText<Underline> m_underlines;
    ListText<VerseMemo> m_memos;
    ListText<DeletionRecord> m_deletedItems;
    ListText<ReadingMark> m_readingMarks;
    bool m_notesMade = false;
    QList<Note> m_noteList;            // the list m_notesText was made from
    SharedTextPieces m_notesText;      // the inside of the notes array
    QHash<QString, EncodedNote> m_notes; // by note id
    QList<Note> m_primingNotes;          // the notes prime() works through
    qsizetype m_primedNotes = 0;
};

} // namespace ostrel
