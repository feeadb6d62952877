#pragma once

// My page's facts of the current translation: the about section (its name and version and
// four counts) and the licence section (its copyright and licence in a card, then the line
// on reading offline). Shown as the given index says; without one, "Bible" with an empty
// subtitle and an empty card.
//
// Keys: "about-heading", "about-bible", "about-books", "about-chapters", "about-verses",
// "about-footnotes"; "license-heading", "license-card", "license-copyright", "license-type",
// the note ("kjv-crown-patent" for the King James Version, else "license-note"),
// "kjv-crown-patent-local", "license-valid", the link buttons "license-link" and
// "license-publisher", and "offline-line".

#include "app/models/bible_index.h"

#include <QWidget>

#include <optional>

class QFrame;
class QLabel;
class QVBoxLayout;

namespace ostrel {

class AppCopy;
class ListRow;
class MyPageCopy;

class TranslationFacts : public QWidget {
    Q_OBJECT
public:
    explicit TranslationFacts(QWidget *parent = nullptr);

    // Shows the index in the texts given; rebuilds the licence card.
    void setIndex(const std::optional<BibleIndex> &index, const AppCopy &copy, const MyPageCopy &own);

    QFrame *licenseCard() const { return m_card; }

private:
    void fillCard(const std::optional<BibleIndex> &index, const AppCopy &copy, const MyPageCopy &own);

    QLabel *m_aboutHeading;
    ListRow *m_bible;
    QList<ListRow *> m_stats;
    QLabel *m_licenseHeading;
    QFrame *m_card;
    QVBoxLayout *m_cardColumn;
    QLabel *m_offline;
};

// A section heading in the medium title style and the muted text colour.
QLabel *makeSectionHeading(const QString &key, QWidget *parent);

} // namespace ostrel
