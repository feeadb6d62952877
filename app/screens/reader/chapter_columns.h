#pragma once

// The reader's chapter list: one column per open translation, base first, in a list that
// scrolls down (and sideways when three or more columns stand side by side at 280 each).
// One column fills the list's width and two share it; the text block of each is at most 760
// wide, centred. Each column ("parallel-column-" + id) shows its translation's label when more
// than one is open, then the chapter text, or the missing-text message when the translation
// has no text on this device.
//
// Only the base column takes taps, footnotes and the focus verse; its chapter text carries the
// key "focus-" + chapter + "-" + the reader's focus counter, so that a new counter makes a new
// text that scrolls to the focus verse again.

#include "app/models/bible_chapter.h"
#include "app/widgets/chapter_text/bible_chapter_text.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QString>

#include <optional>

class QHBoxLayout;

namespace ostrel {

class ChapterColumns : public QScrollArea {
    Q_OBJECT
public:
    struct Column {
        QString id;
        std::optional<Chapter> chapter; // none: no text on this device
        QString label;                  // the header's text when several columns show
    };

    struct Operations {
        BibleChapterText::HighlightFor highlightFor;
        BibleChapterText::BookmarkedFor bookmarkedFor;
        BibleChapterText::OnVerseTap onVerseTap;       // the base column's only
        BibleChapterText::OnFootnoteTap onFootnoteTap; // the base column's only
    };

    explicit ChapterColumns(Operations operations, QWidget *parent = nullptr);

    // New columns for another chapter or other translations; the list starts at its top.
    void setColumns(QList<Column> columns, int chapterNumber, std::optional<QString> focusVerse, int focusSeq,
                    bool wide);
    // The base column's text anew, to scroll to the focus verse again.
    void refocus(std::optional<QString> focusVerse, int focusSeq);
    void clear();

    // Every column asks for its colours and bookmarks again.
    void refresh();
    void refreshVerse(const QString &number);
    // Text size and weight of numbers for the window's width.
    void setWide(bool wide);
    // Room below the text for a chapter bar floating over it, and for the verse actions of the
    // given height floating over it too (0 while they are not shown).
    void setBarFloats(bool floats, int actionBarHeight = 0);

    // The keyboard's verse cursor in the base column, kept in view; none: no cursor.
    void setCursorVerse(const std::optional<QString> &number);
    // The first verse of the base column that shows at the top of the list, or none.
    std::optional<QString> firstVisibleVerse() const;
    // The base column's place at the top of the list, and the same place brought back there
    // (after the list changed width); see BibleChapterText::Place.
    std::optional<BibleChapterText::Place> placeAtTop() const;
    void showPlace(const BibleChapterText::Place &place);
    // Ends the text selection of every column.
    void clearTextSelections();
    // What the base column's number cells say when hovered.
    void setNumberCellToolTip(const QString &text);

    BibleChapterText *baseText() const { return m_baseText; }
    QList<BibleChapterText *> texts() const;
    int columnCount() const { return int(m_columns.size()); }
    void scrollToTop();

signals:
    // Every change of the vertical scroll offset while columns show.
    void scrolled(double offset);
    // A text selection began in one of the columns.
    void textSelectionStarted();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    BibleChapterText *makeText(const Column &column, bool base);
    void updateMargins();

    Operations m_operations;
    QWidget *m_content;
    QHBoxLayout *m_row;
    QList<Column> m_columns;
    QList<QWidget *> m_columnWidgets;
    QPointer<BibleChapterText> m_baseText;
    int m_chapterNumber = 0;
    std::optional<QString> m_focusVerse;
    std::optional<QString> m_cursorVerse;
    QString m_numberCellToolTip;
    int m_focusSeq = 0;
    bool m_wide = false;
    bool m_barFloats = true;
    int m_actionBarHeight = 0;
};

} // namespace ostrel
