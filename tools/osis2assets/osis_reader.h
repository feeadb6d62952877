#pragma once

// Reads OSIS XML, as SWORD's mod2osis exports it, into a BibleText. Only the 66 books are
// kept; deuterocanonical books are passed over and any other book stops the read.
//
// What becomes what:
// - verse text: the words and punctuation of a <verse>, with word attributes, milestones and
//   paragraph markers dropped;
// - <note>: a footnote, or with type "crossReference" a cross reference (the verse-anchor
//   label "1:1" that opens a note is left out);
// - <title>: a heading of the verse it precedes ("d" for psalm titles, "s" for section titles);
// - <speaker>: a speaker label;
// - <divineName>: its text in capitals, as the small capitals it stands for;
// - </q> after a closing ” and directly before a word: the space the source lost between them;
// - a verse the job lists as several (verseSplits): one verse per number, at the given words;
// - anything after a chapter's end inside a verse (the WEB appends its glossary to Rev 22:21,
//   the KJV its epistle subscriptions) is not verse text and is left out;
// - <milestone type="x-usfm-toc2|toc1|h" n="...">: the book's short and long names.

#include "tools/osis2assets/bible_text.h"
#include "tools/osis2assets/data_job.h"
#include "tools/osis2assets/verse_builder.h"
#include "tools/osis2assets/verse_tag_repair.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStack>
#include <QString>
#include <QStringList>

class QXmlStreamReader;

namespace ostrel::osis {

struct ReadReport {
    TagRepairReport repairs;
    TextMends mends;
    QStringList notices; // one line each, for the run's log
};

class OsisReader {
public:
    // splits: verses the source holds under one number that the translation numbers as several.
    OsisReader(BibleText &text, ReadReport &report, const QList<VerseSplit> &splits = {});

    // Reads an OSIS document, or a file that holds only book divisions and name milestones.
    void readFile(const QString &path);
    void read(const QByteArray &xml, const QString &fileName);
    // Sets every read book's names; books the sources name nowhere get their English name.
    void resolveNames();
    // Throws when a verse to split was never read (the source changed).
    void requireSplitsMade() const;

private:
    struct Names {
        QString toc1, toc2, header;
    };

    void startDiv(QXmlStreamReader &xml);
    void beginBook(const QString &osisId, qint64 line);
    void endBook();
    void readMilestone(QXmlStreamReader &xml);
    void readVerse(QXmlStreamReader &xml);
    void noteMisplacedFootnotes(const Verse &verse, const QString &bookId, int chapterNumber);
    std::optional<Heading> readTitle(QXmlStreamReader &xml);
    // anchor, when given, receives the verse the note says it hangs on ("14:26").
    QString readNote(QXmlStreamReader &xml, bool *crossReference, QString *anchor);
    QString collectText(QXmlStreamReader &xml);

    BibleText &m_text;
    ReadReport &m_report;
    QString m_file;
    int m_book = 0;          // canonical order of the book being read; 0 outside kept books
    bool m_skipping = false; // inside a book that is left out
    QStack<bool> m_divs;     // per open <div>: whether it is a book container
    QList<Heading> m_pending; // titles waiting for the verse they precede
    QMap<int, Names> m_names;
    QMap<QString, VerseSplit> m_splits; // by verse id
    QSet<QString> m_splitsMade;
};

} // namespace ostrel::osis
