#pragma once

// The verses of one chapter of one translation as a column: each verse's headings, then a row
// with the verse number in a narrow cell and the verse text beside it. It shows the bookmark
// mark and the background colour that the caller answers per verse number, makes footnote
// markers tappable, reports taps on a verse's number or text, and scrolls one focus verse into
// view once, after it is first laid out on screen.
//
// It holds no Bible or user data of its own. The caller asks it to refresh when colours or
// bookmarks change: that changes the rows in place and never scrolls again. A new chapter or a
// new focus request is a new instance.
//
// Keys: the column "bible-selection" and the number cells "verse-" + number only when
// `interactive` (the reader's base column); the rows "verse-row-" + number always; the
// instance itself takes `key`. Rows and cells are light handles (ChapterRegion).
// Every column's text is selectable and reports its taps; none takes the keyboard focus, and
// the scroll areas around it stop taking it on a click (they keep it by Tab).

#include "app/models/bible_chapter.h"
#include "app/widgets/chapter_text/chapter_text_styles.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ostrel {

class ChapterBlock;
class VerseColumn;

class BibleChapterText : public QWidget {
    Q_OBJECT
public:
    // Called once per verse on every build and refresh: they must answer at once.
    using HighlightFor = std::function<std::optional<QColor>(const QString &number)>;
    using BookmarkedFor = std::function<bool(const QString &number)>;
    using OnVerseTap = std::function<void(const QString &number)>;
    using OnFootnoteTap = std::function<void(const Footnote &footnote)>;

    // Where the focus verse's text comes to stand: this share of the view's height below its top.
    static constexpr double kFocusAlignment = 0.15;

    // A place in the text: a verse, and how far into it (its headings and its row, as a share
    // of their height) a line falls.
    struct Place {
        QString verse;
        double share = 0;
        bool operator==(const Place &) const = default;
    };

    BibleChapterText(QList<Verse> verses, double fontSize, HighlightFor highlightFor, BookmarkedFor bookmarkedFor,
                     OnVerseTap onVerseTap, OnFootnoteTap onFootnoteTap, bool interactive,
                     std::optional<QString> focusVerse, bool wide, const QString &key = QString(),
                     QWidget *parent = nullptr);
    ~BibleChapterText() override;

    // Asks for every verse's colour and bookmark again and changes what differs, in place.
    void refresh();
    // The same for the verses labelled `number` only.
    void refreshVerse(const QString &number);
    // New operations, then a refresh.
    void setOperations(HighlightFor highlightFor, BookmarkedFor bookmarkedFor);
    // Another base size or weight of numbers (the window crossed the wide layout's edge).
    void setFontSize(double fontSize, bool wide);
    // The reader's verse cursor: a ring around the verse's row (none: no ring).
    void setCursorVerse(const std::optional<QString> &number);
    // The verse row's place in this widget, or an empty rectangle.
    QRect verseRowRect(const QString &number) const;
    // The first verse whose row reaches below `y` (in this widget), or none.
    std::optional<QString> firstVerseBelow(int y) const;
    // The place at `y` (in this widget); none above the first verse's headings or below the text.
    std::optional<Place> placeAt(int y) const;
    // Scrolls the areas around so that the place stands at the top of the innermost one now;
    // false when no verse has the number.
    bool showPlace(const Place &place);
    // Where the text starts once first laid out and shown when it has no focus verse: the
    // place at the top of the view, or, when no verse has its number, the scroll offset.
    void setStartPlace(Place place, double offset);

    const QList<Verse> &verses() const { return m_verses; }
    double fontSize() const { return m_fontSize; }
    bool wide() const { return m_wide; }
    bool interactive() const { return m_interactive; }
    const std::optional<QString> &focusVerse() const { return m_focusVerse; }
    // Whether the focus verse has been scrolled into view.
    bool focused() const { return m_focused; }
    // The styles in force: the theme and base size of this instance (before the text scale).
    const ChapterTextStyles &styles() const { return m_styles; }
    double textScale() const { return m_scale; }
    VerseColumn *column() const { return m_column; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Every block anew: another base size or text scale.
    void build();
    // The colours of the blocks and rows from the styles and the highlights; another theme
    // alone needs nothing more.
    void applyColors();
    // A verse's heading blocks, then its row.
    void verseBlock(int index, std::vector<std::unique_ptr<ChapterBlock>> &blocks);
    // The row of the verse at `index`, with or without the bookmark mark.
    std::unique_ptr<ChapterBlock> verseText(int index, bool bookmarked) const;
    std::unique_ptr<ChapterBlock> headingSpan(const VerseHeading &heading) const;
    void refreshAt(int index);
    void restyle();
    // The first chance to scroll to the focus verse: once laid out and shown.
    void scheduleFocus();
    void focusVerseNow();
    void showStartPlace();
    // The verse's first block (its first heading, else its row).
    int firstBlockOf(int verseIndex) const;

    QList<Verse> m_verses;
    double m_fontSize;
    HighlightFor m_highlightFor;
    BookmarkedFor m_bookmarkedFor;
    OnVerseTap m_onVerseTap;
    OnFootnoteTap m_onFootnoteTap;
    bool m_interactive;
    std::optional<QString> m_focusVerse;
    bool m_wide;

    ChapterTextStyles m_styles;
    double m_scale = 1;
    std::vector<int> m_rowBlocks; // the block of each verse's row
    VerseColumn *m_column;
    bool m_focusTried = false;
    bool m_focused = false;
    std::optional<Place> m_startPlace;
    double m_startOffset = 0;
    std::optional<QString> m_cursorVerse;
};

} // namespace ostrel
