#pragma once

// The verses a note links, as a row of compact chips that scrolls sideways, in list order;
// pressing one opens its verse. Each chip shows a book icon and the reference in the book
// names of the translation in use, and follows a switch of translation.
//
// Keys: the row "note-linked", its chips "note-linked-" + index in the list.

#include "app/models/verse_reference.h"

#include <QList>
#include <QScrollArea>

#include <functional>

class QHBoxLayout;
class QPushButton;

namespace ostrel {

class BibleService;

class LinkedVerseChips : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;

    LinkedVerseChips(BibleService *bible, std::function<void(const VerseReference &)> onOpen,
                     QWidget *parent = nullptr);

    void setReferences(const QList<VerseReference> &references);
    const QList<VerseReference> &references() const { return m_references; }

private:
    void relabel();
    void recolor();

    BibleService *m_bible;
    std::function<void(const VerseReference &)> m_onOpen;
    QList<VerseReference> m_references;
    QList<QPushButton *> m_chips;
    QHBoxLayout *m_row;
};

} // namespace ostrel
