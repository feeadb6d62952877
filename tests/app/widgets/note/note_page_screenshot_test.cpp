// A note page with text, pen strokes of several pressures, a highlighter over the text and
// two photos, in light and dark; saved when OSTREL_SCREENSHOTS names a folder.

#include "app/widgets/note/placed_note_photo.h"
#include "tests/app/widgets/note/note_page_fixture.h"
#include "tests/support/screenshots.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Builds a 160 × 120 PNG in memory (a gradient with an ellipse) and returns it base64-encoded, the
// form NotePhoto data takes here.
QString photoData()
{
    QImage image(160, 120, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 120);
    sky.setColorAt(0, QColor(0x7F, 0xB3, 0xE8));
    sky.setColorAt(1, QColor(0xF4, 0xD8, 0xA8));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(0x4E, 0x7D, 0x3A));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(-40, 80, 260, 90));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

TEST_F(NotePageTest, InkAndPhotosScreenshots)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The theme is applied before open(), and the base style is then set again from the new
        // theme's onSurface colour, so the text follows each pass's theme.
        ThemeApplier::apply(window, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        open(QStringLiteral("Psalm 23\nThe Lord is my shepherd; I shall not want.\n"
                            "He makes me lie down in green pastures.\n주는 나의 목자시니 내게 부족함이 없으리로다"));
        page->setBaseStyle(makeTextStyle(18, 400, themeOf(window).colors.onSurface, 1.6));
        window->resize(600, 720);
        drainEvents();

        page->setTool(NoteTool::highlighter);
        // The highlighter line is drawn with the mouse across the second text line.
        mouseDraw(line({16, 63}, {360, 63}, 12));
        page->setTool(NoteTool::pen);
        page->setInkColor(0xFF2C2C2C);
        // Pen strokes at pressures 0.1, 0.5 and 1.0 show the range of widths. The green stroke
        // below is drawn with the mouse.
        penDraw(line({40, 170}, {260, 150}, 10), 0.1);
        page->setInkColor(0xFFB00020);
        penDraw(line({40, 200}, {260, 180}, 10), 0.5);
        page->setInkColor(0xFF1565C0);
        penDraw({{40, 240}, {120, 215}, {200, 250}, {280, 220}, {360, 245}}, 1.0);
        page->setInkColor(0xFF2E7D32);
        mouseDraw({{420, 150}, {470, 210}, {560, 110}});
        page->setTool(NoteTool::text);
        // The second photo's data is not a decodable image.
        page->setPhotos({NotePhoto{"1", 0.06, 0.48, 0.42, 0.3, photoData()},
                         NotePhoto{"2", 0.55, 0.56, 0.38, 0.28, "not an image"}});
        // Focus is cleared and the pointer is moved to the far corner, so neither sits over the
        // content.
        page->textField()->clearFocus();
        QTest::mouseMove(window, QPoint(590, 710));
        drainEvents(20);

        // One highlighter stroke, three pen strokes and one mouse stroke make five.
        ASSERT_EQ(page->handwriting().strokes.size(), 5);
        EXPECT_TRUE(find<QWidget>("note-photo-handle-1")->isVisible());
        saveScreenshot(window, dark ? "note_page_dark" : "note_page_light");

        // Only the light pass checks that the photo handle hides while the pen is in hand.
        if (!dark) {
            page->setTool(NoteTool::pen);
            drainEvents(20);
            EXPECT_FALSE(find<QWidget>("note-photo-handle-1")->isVisible());
            saveScreenshot(window, "note_page_pen_light");
        }
    }
}
