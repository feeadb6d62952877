#pragma once

// What a note's card in the notes list says: the title, the date of its last change, a
// preview and the first linked verses.

#include <QString>
#include <QStringList>

namespace ostrel {

class AppCopy;
class BibleService;
struct Note;

inline constexpr int kCardVerseLabels = 3;

struct NoteCardText {
    QString title;   // the sheet's first line, at most 80 units; "Note" when blank
    QString date;    // "2024.03.07"
    QString preview; // the content as stored, or the handwriting word
    bool handwritingPreview = false; // the preview is the handwriting word (shown in italics)
    QStringList verses;              // the first three linked verses
    QString moreVerses;              // "2 more verses" when there are more, else empty

    bool operator==(const NoteCardText &) const = default;
};

NoteCardText noteCardText(const Note &note, const AppCopy &copy, const BibleService &bible);

} // namespace ostrel
