#pragma once

// Collects the pieces of one verse in reading order and turns them into segments: text as a
// reader sees it (single spaces, no stray USFM markers), footnotes, cross references and
// speaker labels.

#include "tools/osis2assets/bible_text.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace ostrel::osis {

struct TextMends {
    int spacesAdded = 0;    // notes that sat between two words with no space
    int markersRemoved = 0; // USFM markers left in the source text ("\nd ", "\+nd*")
};

// Stray USFM markers removed, runs of white space made one space, trimmed. Used for notes,
// titles and speaker labels. Only ASCII white space counts: no-break spaces are text.
QString cleanText(const QString &raw, TextMends *mends);

class VerseBuilder {
public:
    void addText(QStringView text);
    void addFootnote(const QString &text);
    void addCrossRef(const QString &reference);
    void addSpeaker(const QString &label);
    // Whether any verse text has been read yet (a title after it belongs to the next verse).
    bool hasText() const;

    Verse finish(int number, QList<Heading> headings, TextMends *mends);

private:
    struct Piece {
        enum class Kind { Text, Footnote, CrossRef, Speaker };
        Kind kind;
        QString text;
    };
    QList<Piece> m_pieces;
};

} // namespace ostrel::osis
