/*
 * Checks the bridge that turns a TextStyle into Qt text formats: a character format carrying
 * family, size, weight, italic, colour and optional letter spacing, a block format with a fixed
 * line height only where the style has one, and applyTextStyle for a whole QTextDocument. Pixel
 * sizes become points at 72/96, so a 20 px style is 15 pt. The layout tests lay out a real
 * document through StyledDocument and measure Qt's lines, so they need the shipped fonts loaded
 * once for the suite.
 */
#include "app/theme/app_fonts.h"
#include "app/theme/app_text_styles.h"
#include "app/theme/text_format_bridge.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

class TextFormatBridgeTest : public ::testing::Test {
protected:
    // Fonts are loaded once for the whole suite, before any test, so that family checks and
    // measured widths use the shipped faces.
    static void SetUpTestSuite() { loadAppFonts(); }
};

// A document in the style, laid out at a width.
struct StyledDocument {
    StyledDocument(const QString &text, const TextStyle &style, double scale, double width)
    {
        document.setPlainText(text);
        // A zero margin makes the document's height and the line positions purely the sum of line
        // heights, which the layout test compares against.
        document.setDocumentMargin(0);
        document.setTextWidth(width);
        applyTextStyle(&document, style, scale);
        // Asking for the size forces layout now, so layout() below returns measured lines instead
        // of an empty layout.
        document.documentLayout()->documentSize(); // lays it out
    }
    // The text has no line break, so the first block is the only one and its layout holds every
    // line.
    QTextLayout *layout() const { return document.begin().layout(); }

    QTextDocument document;
};

const QString kGenesis = QStringLiteral(
    "In the beginning, God created the heavens and the earth. The earth was formless and empty. Darkness was on "
    "the surface of the deep and God's Spirit was hovering over the surface of the waters.");

} // namespace

TEST_F(TextFormatBridgeTest, CharacterFormatCarriesEveryPartOfTheStyle)
{
    // Point size is pixels times scale times 72/96: 12.6 × 1.5 = 18.9 px, which is 14.175 pt, kept
    // without rounding to a whole point.
    TextStyle number = AppTextStyles::verseNumber(18); // 12.6, weight 600, blue
    number.italic = true;
    const QTextCharFormat format = textCharFormat(number, 1.5);
    EXPECT_EQ(format.font().family(), "Roboto");
    EXPECT_DOUBLE_EQ(format.fontPointSize(), 12.6 * 1.5 * 72 / 96) << "fractional sizes survive";
    EXPECT_EQ(format.fontWeight(), 600);
    EXPECT_TRUE(format.fontItalic());
    EXPECT_EQ(format.foreground().color(), QColor(0x2F, 0x6C, 0xA8));
    // The verse-number style has no letter spacing, so the property must be absent rather than set
    // to zero.
    EXPECT_FALSE(format.hasProperty(QTextFormat::FontLetterSpacing)) << "no spacing of its own";

    const QTextCharFormat verse = textCharFormat(AppTextStyles::verseText(18));
    EXPECT_FALSE(verse.fontItalic());
    EXPECT_EQ(verse.fontLetterSpacingType(), QFont::AbsoluteSpacing);
    // The expected 0.2 px absolute spacing is allowed to be off by 1/64, one rounding step of the
    // stored value.
    EXPECT_NEAR(verse.fontLetterSpacing(), 0.2, 1.0 / 64);
}

TEST_F(TextFormatBridgeTest, BlockFormatFixesTheLineHeightOnlyWhereTheStyleHasOne)
{
    const QTextBlockFormat heading = textBlockFormat(AppTextStyles::sectionHeading(18), 1.5);
    EXPECT_EQ(heading.lineHeightType(), QTextBlockFormat::FixedHeight);
    // 19.8 × 1.5 × 2.0 gives a fixed line height of 59.4.
    EXPECT_DOUBLE_EQ(heading.lineHeight(), 19.8 * 1.5 * 2.0);
    // A style made without a line height leaves the property unset, so Qt's own line spacing
    // applies.
    EXPECT_FALSE(textBlockFormat(makeTextStyle(14, 400, 0xFF000000)).hasProperty(QTextFormat::LineHeight));

    const TextFormats all = textFormats(AppTextStyles::verseText(20), 1.0);
    EXPECT_EQ(all.font, AppTextStyles::verseText(20).font());
    // Line height 36 is 20 px × 1.8, and the point size 15 is 20 px × 0.75.
    EXPECT_DOUBLE_EQ(all.block.lineHeight(), 36);
    EXPECT_DOUBLE_EQ(all.character.fontPointSize(), 15);
}

TEST_F(TextFormatBridgeTest, DocumentLinesSitExactlyOneLineHeightApart)
{
    struct Case {
        const char *name;
        double size;
        double scale;
    };
    // Expected spacings are size × scale × 1.8: 32.4 at the default, 50.4 at the largest (18 ×
    // 28/18) and 19.6 at the small scale (14 × 14/18).
    const Case cases[] = {{"default size", 18, 1.0}, {"largest size", 18, 28.0 / 18}, {"small scale", 14, 14.0 / 18}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TextStyle style = AppTextStyles::verseText(c.size);
        // At 260 wide the passage wraps to three lines or more, so there are at least two gaps to
        // measure.
        const StyledDocument doc(kGenesis, style, c.scale, 260);
        QTextLayout *layout = doc.layout();
        ASSERT_GE(layout->lineCount(), 3);
        const double lineHeight = c.size * c.scale * 1.8;
        for (int i = 1; i < layout->lineCount(); ++i)
            EXPECT_NEAR(layout->lineAt(i).y() - layout->lineAt(i - 1).y(), lineHeight, 1.0 / 32) << "line " << i;
        // The whole height may be off by one pixel from line count × line height, more slack than
        // the per-line check.
        EXPECT_NEAR(doc.document.size().height(), layout->lineCount() * lineHeight, 1.0);
        // The text carries the style's colour, and new text takes the style's font.
        EXPECT_EQ(doc.document.begin().begin().fragment().charFormat().foreground().color(), style.qcolor());
        EXPECT_EQ(doc.document.defaultFont(), style.font(c.scale));
    }
}

TEST_F(TextFormatBridgeTest, LetterSpacingWidensEveryCharacter)
{
    const QString words = QStringLiteral("In the beginning");
    TextStyle unspaced = AppTextStyles::verseText(18);
    unspaced.letterSpacing.reset();
    const StyledDocument spaced(words, AppTextStyles::verseText(18), 1.0, 1000);
    const StyledDocument plain(words, unspaced, 1.0, 1000);
    const double extra = spaced.layout()->lineAt(0).naturalTextWidth() - plain.layout()->lineAt(0).naturalTextWidth();
    // Sixteen characters at 0.2 each widen the line by about 3.2, within half a pixel.
    EXPECT_NEAR(extra, 0.2 * words.size(), 0.5);
}
