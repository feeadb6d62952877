#pragma once

// Collects the pieces of one verse in reading order and turns them into segments: text as a
// reader sees it (single spaces, no stray USFM markers), footnotes, cross references and
// speaker labels. Where markup sat between two words, one space stays between them.

#include "tools/osis2assets/bible_text.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace ostrel::osis {

struct TextMends {
    int spacesAdded = 0;        // notes that sat between two words with no space
    int quoteSpacesAdded = 0;   // closing quotations followed directly by a word
    int speakerSpacesKept = 0;  // speaker labels between two sentences of a verse
    int markersRemoved = 0;     // USFM markers left in the source text ("\nd ", "\+nd*")
    int divineNamesCapitalised = 0; // divine names the source stores in mixed case
};

// Stray USFM markers removed, runs of white space made one space, trimmed. Used for notes,
// titles and speaker labels. Only ASCII white space counts: no-break spaces are text.
QString cleanText(const QString &raw, TextMends *mends);

// A divine name as printed: in capitals, as small capitals read. Letters after an apostrophe
// keep their case, so a possessive stays "LORD’s" as the sources print it.
QString divineNameCapitals(QStringView name);

class VerseBuilder {
public:
    void addText(QStringView text);
    // anchor: the verse the note says it hangs on ("14:26"), empty when it names none.
    void addFootnote(const QString &text, const QString &anchor);
    void addCrossRef(const QString &reference);
    void addSpeaker(const QString &label);
    // The source's quotation element ends here (</q>).
    void closeQuotation();
    // Whether any verse text has been read yet (a title after it belongs to the next verse).
    bool hasText() const;

    Verse finish(int number, QList<Heading> headings, TextMends *mends);

private:
    struct Piece {
        enum class Kind { Text, Footnote, CrossRef, Speaker };
        Kind kind;
        QString text;
        QString anchor; // of a footnote
    };
    QList<Piece> m_pieces;
    bool m_quoteClosed = false; // a quotation ended with ” and nothing has followed it yet
    int m_quoteSpaces = 0;
};

} // namespace ostrel::osis
