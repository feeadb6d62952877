// Chapter text on the longest chapter of the shipped primary text, Psalm 119 (176 verses, 22
// headings), under the app's theme and style sheet:
// - build and lay out one column 900 wide, to the first frame painted;
// - three columns of 280 side by side (the reader's worst common case);
// - one verse's colour changed (every verse asked again, as the reader does);
// - one text-size step.
// Two ways of building the text are measured side by side: the app's (one QTextLayout per
// verse, painted by one widget per column) and one QTextDocument per column with a lookup
// from each key to its block, which the app does not use.
// Run on the offscreen platform: QT_QPA_PLATFORM=offscreen build/bench/bench_chapter_text

#include "bench/bench_support.h"

#include "app/core/asset_source.h"
#include "app/services/bible/bible_service.h"
#include "app/theme/app_fonts.h"
#include "app/theme/app_text_styles.h"
#include "app/theme/text_format_bridge.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/chapter_text/bible_chapter_text.h"
#include "app/widgets/chapter_text/chapter_text_styles.h"
#include "app/widgets/kit/icons.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using namespace ostrel;

namespace {

constexpr int kRounds = 41;
constexpr double kFontSize = 18;

// The candidate the app does not use: one document per column. Headings and verses are
// blocks; a verse block is indented by the number cell and its gap, the numbers are painted
// beside it; marks keep their room with a spaced zero-width character, as in the app; a key
// finds its block through a hash.
class DocumentColumn : public QWidget {
public:
    DocumentColumn(const QList<Verse> &verses, const ThemeData &theme, std::function<std::optional<QColor>(int)> color)
        : m_theme(theme)
    {
        m_document.setUndoRedoEnabled(false);
        m_document.setDocumentMargin(0);
        const ChapterTextStyles styles = chapterTextStyles(kFontSize, false, theme);
        const TextFormats text = textFormats(styles.verseText);
        const TextFormats number = textFormats(styles.verseNumber);
        m_numberFont = number.font;
        m_document.setDefaultFont(text.font);
        QTextCursor cursor(&m_document);
        bool first = true;
        const auto newBlock = [&](const QTextBlockFormat &format, const QTextCharFormat &chars) {
            if (first)
                cursor.setBlockFormat(format);
            else
                cursor.insertBlock(format, chars);
            first = false;
        };
        for (int i = 0; i < verses.size(); ++i) {
            const Verse &verse = verses[i];
            for (const VerseHeading &heading : verse.headings) {
                const TextFormats h = textFormats(styles.heading(heading.type));
                newBlock(h.block, h.character);
                cursor.insertText(heading.text + QChar(QChar::LineSeparator), h.character);
            }
            QTextBlockFormat block = text.block;
            block.setLeftMargin(36);
            block.setBottomMargin(2);
            newBlock(block, text.character);
            m_keys.insert(QStringLiteral("verse-row-") + verse.number, cursor.block().blockNumber());
            m_keys.insert(QStringLiteral("verse-") + verse.number, cursor.block().blockNumber());
            m_numbers.append({cursor.block().blockNumber(), verse.number});
            QTextCharFormat chars = text.character;
            if (const auto c = color(i))
                chars.setBackground(*c);
            for (const VerseSegment &segment : verse.segments) {
                if (segment.type == QLatin1String("text")) {
                    cursor.insertText(segment.text, chars);
                } else if (segment.type == QLatin1String("footnote") && segment.footnote) {
                    QTextCharFormat marker = text.character;
                    QFont room = text.font;
                    room.setLetterSpacing(QFont::AbsoluteSpacing, 16);
                    marker.setFont(room);
                    marker.setAnchor(true);
                    marker.setAnchorHref(segment.footnote->caller);
                    cursor.insertText(QString(QChar(0x200B)), marker);
                }
            }
        }
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // The region of a key, in this widget's coordinates.
    QRect region(const QString &key)
    {
        const QTextBlock block = m_document.findBlockByNumber(m_keys.value(key, -1));
        return m_document.documentLayout()->blockBoundingRect(block).toAlignedRect();
    }

    void setVerseColor(const QString &number, const QColor &color)
    {
        const QTextBlock block = m_document.findBlockByNumber(m_keys.value(QStringLiteral("verse-row-") + number));
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setBackground(color);
        cursor.mergeCharFormat(format);
        update(region(QStringLiteral("verse-row-") + number));
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (width() == m_width)
            return;
        m_width = width();
        m_document.setTextWidth(m_width);
        setFixedHeight(int(std::ceil(m_document.size().height())));
    }

    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = event->rect();
        context.palette.setColor(QPalette::Text, argbColor(m_theme.colors.onSurface));
        m_document.documentLayout()->draw(&painter, context);
        painter.setFont(m_numberFont);
        painter.setPen(argbColor(m_theme.colors.primary));
        for (const auto &[blockNumber, label] : m_numbers) {
            const QRectF rect = m_document.documentLayout()->blockBoundingRect(m_document.findBlockByNumber(blockNumber));
            if (rect.bottom() < event->rect().top() || rect.top() > event->rect().bottom())
                continue;
            painter.drawText(QRectF(0, rect.top(), 28, 24), Qt::AlignRight | Qt::AlignVCenter, label);
        }
    }

private:
    QTextDocument m_document;
    ThemeData m_theme;
    QFont m_numberFont;
    QHash<QString, int> m_keys;
    QList<std::pair<int, QString>> m_numbers;
    int m_width = -1;
};

double millis(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// A window holding a scroll area whose viewport is `width` wide.
struct Stage {
    QWidget window;
    QScrollArea *scroll;

    explicit Stage(int width, const ThemeData &theme)
    {
        scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        const int bar = scroll->verticalScrollBar()->sizeHint().width();
        window.resize(width + bar, 900);
        scroll->setGeometry(0, 0, width + bar, 900);
        ThemeApplier::apply(&window, theme, 1.0);
        window.show();
        QCoreApplication::processEvents();
    }

    // Puts the content in and returns when its first frame has been painted.
    void present(QWidget *content)
    {
        scroll->setWidget(content);
        frame();
    }

    // Layout settled and the text painted, now (the scroll bar's paint is left out: it is the
    // same for both and costs more than the text).
    void frame()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        scroll->viewport()->repaint();
    }
};

// `columns` side by side, each 280 wide when more than one, made by `make`.
QWidget *row(int columns, const std::function<QWidget *()> &make)
{
    if (columns == 1)
        return make();
    auto *content = new QWidget;
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < columns; ++i) {
        QWidget *column = make();
        column->setFixedWidth(280);
        layout->addWidget(column, 0, Qt::AlignTop);
    }
    layout->addStretch(1);
    return content;
}

// The median time of `rounds` runs of `step` (given the round's number).
template <class Step>
double medianOf(int rounds, Step step)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        step(i);
        times.push_back(millis(timer));
    }
    return bench::median(times);
}

struct Pair {
    double layouts;
    double document;
};

// Both ways in turn, round after round, so that both meet the same load of the machine.
Pair medianBuilds(const ThemeData &theme, int columns, const std::function<QWidget *()> &layouts,
                  const std::function<QWidget *()> &document)
{
    std::vector<double> a, b;
    for (int i = 0; i < kRounds; ++i) {
        for (auto [make, times] : {std::pair{&layouts, &a}, std::pair{&document, &b}}) {
            Stage stage(900, theme);
            times->push_back(medianOf(1, [&](int) { stage.present(row(columns, *make)); }));
        }
    }
    return {bench::median(a), bench::median(b)};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    loadAppFonts(QStringLiteral(OSTREL_SOURCE_DIR "/assets/fonts"));
    FileAssetSource assets(QStringLiteral(OSTREL_SOURCE_DIR));
    BibleService bible(&assets);
    const QList<Verse> verses = bench::run(bible.loadChapter(QStringLiteral("psa"), 119)).verses;
    const ThemeData theme = AppTheme::lightTheme();
    const QColor yellow = argbColor(AppTheme::getHighlightColor(QStringLiteral("yellow")));
    const QColor blue = argbColor(AppTheme::getHighlightColor(QStringLiteral("blue")));

    // A few coloured and bookmarked verses, as a reader's chapter has.
    QHash<QString, QColor> colors{{QStringLiteral("3"), yellow}, {QStringLiteral("50"), blue}};
    const auto highlightFor = [&colors](const QString &number) -> std::optional<QColor> {
        const auto it = colors.constFind(number);
        return it == colors.constEnd() ? std::nullopt : std::optional<QColor>(*it);
    };
    const auto bookmarkedFor = [](const QString &number) { return number == QLatin1String("7"); };
    const auto layouts = [&] {
        return new BibleChapterText(verses, kFontSize, highlightFor, bookmarkedFor, [](const QString &) {},
                                    [](const Footnote &) {}, true, std::nullopt, false);
    };
    const auto document = [&] {
        return new DocumentColumn(verses, theme, [&](int i) { return highlightFor(verses[i].number); });
    };

    std::printf("Psalm 119: %lld verses\n", static_cast<long long>(verses.size()));
    const Pair one = medianBuilds(theme, 1, layouts, document);
    std::printf("build + layout + first frame, 1 column 900 wide: text layouts %.1f ms, one document %.1f ms "
                "(target < 30 ms)\n",
                one.layouts, one.document);
    const Pair three = medianBuilds(theme, 3, layouts, document);
    std::printf("build + layout + first frame, 3 columns of 280: text layouts %.1f ms, one document %.1f ms "
                "(target < 100 ms)\n",
                three.layouts, three.document);

    {
        Stage stage(900, theme);
        auto *text = static_cast<BibleChapterText *>(layouts());
        stage.present(text);
        const double layoutsColour = medianOf(50, [&](int i) {
            colors.insert(QStringLiteral("2"), i % 2 ? yellow : blue);
            text->refresh();
            stage.frame();
        });
        Stage other(900, theme);
        auto *column = static_cast<DocumentColumn *>(document());
        other.present(column);
        const double documentColour = medianOf(50, [&](int i) {
            column->setVerseColor(QStringLiteral("2"), i % 2 ? yellow : blue);
            other.frame();
        });
        std::printf("one verse's colour, repainted: text layouts %.2f ms (every verse asked again), one document "
                    "%.2f ms (target < 5 ms)\n",
                    layoutsColour, documentColour);

        const double step = medianOf(kRounds, [&](int i) {
            ThemeApplier::apply(&stage.window, theme, i % 2 ? 1.0 : 20.0 / 18.0);
            stage.frame();
        });
        std::printf("text-size step, 1 column: text layouts %.1f ms to the next frame\n", step);
    }
    return 0;
}
