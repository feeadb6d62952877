#pragma once

// One translation as read from OSIS, before it is written in either asset layout.

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace ostrel::osis {

struct Segment {
    enum class Kind { Text, Footnote, Speaker };
    Kind kind = Kind::Text;
    QString text;                   // verse text or speaker label; the note text of a footnote
    std::optional<QString> crossRef; // reference text of a cross reference after this segment
    QString anchor; // of a footnote: the verse it says it hangs on ("14:26"), empty when none
};

struct Heading {
    QString type; // "d" for a psalm title, "s" for a section title
    QString text;
    QString note; // notes inside the title, joined; empty when none
};

struct Verse {
    int number = 0;
    QList<Heading> headings;
    QList<Segment> segments;

    // The text segments joined with no separator: what a bundle stores for the verse.
    QString plainText() const;
};

struct Chapter {
    int number = 0;
    QList<Verse> verses;
};

struct Book {
    int order = 0;
    QString osisId;
    QString code;
    QString shortName;
    QString longName;
    QMap<int, Chapter> chapters; // by number
};

struct BibleText {
    QMap<int, Book> books; // by canonical order; only books that have chapters are written
};

} // namespace ostrel::osis
