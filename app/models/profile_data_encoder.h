#pragma once

// The stored text of a profile's data, made again only where the data changed.
//
// The text is exactly json::dump(data.toJson()), given as pieces to be joined in order. The
// encoder keeps each record's encoded form with the record it came from; records are values,
// so one that compares equal to the kept record reuses its text: a note that did not change
// is not encoded again, and within a changed note only the new ink strokes and photos are.
// Unchanged lists compare in constant time, because a copied list shares its items.

#include "app/models/profile_data.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>

namespace ostrel {

class ProfileDataEncoder {
public:
    QByteArrayList encode(const ProfileData &data);
    // Forgets every kept text (another profile's data comes next).
    void clear() { *this = ProfileDataEncoder(); }

private:
    // A list of small records as one JSON array, its items made again only when changed.
    template <class T>
    class ListText {
    public:
        const QByteArray &text(const QList<T> &list);

    private:
        struct Item {
            T record;
            QByteArray text;
        };
        bool m_made = false;
        QList<T> m_list;
        QByteArray m_text;
        QHash<QString, Item> m_items; // by the record's key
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
};

} // namespace ostrel
