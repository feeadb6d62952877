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

#include "app/models/profile_data.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>

namespace ostrel {

class ProfileDataEncoder {
public:
    QByteArrayList encode(const ProfileData &data);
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
        void appendTo(QByteArrayList &out, const QList<T> &list);
        bool isMadeFrom(const QList<T> &list) const;
        void update(const QList<T> &list);

    private:
        struct Block {
            qsizetype count = 0;
            QByteArray text; // the items' texts joined with commas
        };
        // Joins the items [first, end) again as blocks in place of the blocks [fromBlock, toBlock).
        void rejoin(qsizetype fromBlock, qsizetype toBlock, qsizetype first, qsizetype end);

        bool m_made = false;
        QList<T> m_list;
        QList<QByteArray> m_itemTexts; // in list order
        QList<Block> m_blocks;
    };

    struct EncodedNote {
        Note note;
        QByteArrayList pieces;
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
    QByteArrayList m_notesText;        // the inside of the notes array
    QHash<QString, EncodedNote> m_notes; // by note id
    QList<Note> m_primingNotes;          // the notes prime() works through
    qsizetype m_primedNotes = 0;
};

} // namespace ostrel
