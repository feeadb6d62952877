/*
 * Test helpers for the chapter text widget: builders for hand-made verses, a shipped chapter read
 * through BibleService, and a fixture that hosts a BibleChapterText in a scroll area on the
 * KitTest window. The callbacks handed to the widget read the fixture's colors and bookmarks each
 * time they are called, so a test fills those before calling show. Taps on verses and footnotes
 * land in verseTaps and footnoteTaps. region, click and pieceCenter then find parts by object name
 * and turn layout positions into mouse points.
 */
#pragma once

// Chapter text on a shown window: verses made by hand or read from the shipped data, and the
// taps, colours and bookmarks the caller would give.

#include "app/core/asset_source.h"
#include "app/models/bible_chapter.h"
#include "app/services/bible/bible_service.h"
#include "app/widgets/chapter_text/bible_chapter_text.h"
#include "app/widgets/chapter_text/chapter_region.h"
#include "app/widgets/chapter_text/verse_column.h"
#include "tests/app/widgets/kit/kit_fixture.h"

#include <QHash>
#include <QScrollArea>
#include <QSet>
#include <QStringList>
#include <QVBoxLayout>

namespace ostrel::test {

inline VerseSegment textSegment(const QString &text)
{
    // A plain text segment has kind "text" and carries no footnote.
    return VerseSegment{QStringLiteral("text"), text, std::nullopt};
}

inline VerseSegment footnoteSegment(const QString &caller, const QString &note)
{
    // A footnote segment has no text of its own; its caller and note live in the Footnote.
    return VerseSegment{QStringLiteral("footnote"), QString(), Footnote{caller, note}};
}

inline Verse makeVerse(const QString &number, QList<VerseSegment> segments, QList<VerseHeading> headings = {})
{
    Verse verse;
    verse.number = number;
    verse.segments = std::move(segments);
    verse.headings = std::move(headings);
    return verse;
}

inline Chapter shippedChapter(const QString &bookId, int chapter)
{
    // Reads the data from the source tree named by OSTREL_SOURCE_DIR, so the test sees the same
    // files the app ships.
    FileAssetSource assets(QStringLiteral(OSTREL_SOURCE_DIR));
    BibleService bible(&assets);
    // runTask drives the coroutine to completion, so the caller gets a loaded chapter rather than
    // a pending task.
    return runTask(bible.loadChapter(bookId, chapter));
}

class ChapterTextTest : public KitTest {
protected:
    // What the chapter text reported.
    QStringList verseTaps;
    QList<Footnote> footnoteTaps;
    // Keyed by verse number, such as "3", and read through highlightFor and bookmarkedFor whenever
    // the widget asks.
    QHash<QString, QColor> colors;
    QSet<QString> bookmarks;

    BibleChapterText::HighlightFor highlightFor()
    {
        // The lambda captures this, so it sees changes made to colors after show, and it must not
        // outlive the fixture.
        return [this](const QString &number) -> std::optional<QColor> {
            if (colors.contains(number))
                return colors.value(number);
            // A verse with no entry gets no highlight at all, not a default colour.
            return std::nullopt;
        };
    }
    BibleChapterText::BookmarkedFor bookmarkedFor()
    {
        return [this](const QString &number) { return bookmarks.contains(number); };
    }

    // A chapter text in a scroll area filling the window.
    BibleChapterText *show(QList<Verse> verses, bool interactive = true, std::optional<QString> focus = std::nullopt,
                           double fontSize = 18, bool wide = false, const QString &key = QString())
    {
        auto *text = new BibleChapterText(
            std::move(verses), fontSize, highlightFor(), bookmarkedFor(),
            [this](const QString &number) { verseTaps.append(number); },
            [this](const Footnote &footnote) { footnoteTaps.append(footnote); }, interactive, std::move(focus), wide,
            key);
        scroll = new QScrollArea;
        scroll->setObjectName("chapter-scroll");
        // widgetResizable makes the text follow the scroll area's width, so it wraps to the
        // window.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(text);
        // Reuses a layout the window already has, so show can be called again on the same window.
        auto *layout = window->layout() ? window->layout() : new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(scroll);
        scroll->show();
        // Lets layout and painting settle before the test reads any geometry.
        drainEvents();
        return text;
    }

    template <class T = ChapterRegion>
    T *region(const QString &key) const
    {
        // Searches the whole window by object name, for example "verse-3" or "verse-row-4". It
        // returns null when no child matches the name and type.
        return window->findChild<T *>(key);
    }

    // Clicks the middle of a handle's part.
    void click(ChapterRegion *part) { QTest::mouseClick(part->column(), Qt::LeftButton, {}, part->rect().center()); }
    // The middle of one piece of a verse's text (its first line), in the column's coordinates.
    static QPoint pieceCenter(VerseColumn *column, int verseIndex, int piece)
    {
        // Piece rects are relative to their block, so the block's top is added to move the point
        // into column coordinates.
        const int block = column->blockOfVerse(verseIndex);
        const QRectF rect = column->block(block)->pieces().at(piece).rects.first();
        return rect.translated(0, column->blockTop(block)).center().toPoint();
    }

    QScrollArea *scroll = nullptr;
};

} // namespace ostrel::test
