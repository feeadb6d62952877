#pragma once

// One note in the notes list: a card with the title and the date, a preview of at most two
// lines and the first linked verses. It shows what it is given and holds nothing else, so the
// list reuses it for another note.
//
// Keys inside: "note-title", "note-date", "note-preview", "note-verse" (each verse label),
// "note-more-verses".

#include <QList>
#include <QMargins>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace ostrel {

class ClampedLabel;
class ElidedLabel;
struct NoteCardText;

class NoteCard : public QWidget {
    Q_OBJECT
public:
    // Space around the card inside its row, and the card's corner radius.
    static constexpr QMargins kMargins{12, 4, 12, 4};
    static constexpr int kRadius = 12;

    explicit NoteCard(QWidget *parent = nullptr);

    void present(const NoteCardText &text);

    ElidedLabel *title() const { return m_title; }
    ClampedLabel *preview() const { return m_preview; }

private:
    void stylePreview();

    ElidedLabel *m_title;
    QLabel *m_date;
    ClampedLabel *m_preview;
    QWidget *m_verses;
    QList<QLabel *> m_verseLabels;
    QLabel *m_more;
    bool m_italicPreview = false;
};

} // namespace ostrel
