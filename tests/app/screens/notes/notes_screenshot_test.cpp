// The notes list with six varied notes and empty, and the editor with text, ink and two
// photos: light and dark, English and Korean, at 800 x 600 and 1280 x 800. Saved when
// OSTREL_SCREENSHOTS names a folder; the checks hold either way.

#include "app/widgets/empty_state.h"
#include "app/widgets/kit/swipe_to_delete_row.h"
#include "tests/app/screens/notes/notes_fixture.h"
#include "tests/support/layout_check.h"
#include "tests/support/screenshots.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Draws a 240 x 170 diagonal gradient with a white circle outline, saves it as JPEG and returns
// the bytes as Base64 text, the form each NotePhoto below takes as its last field.
QString photo(QColor from, QColor to)
{
    QImage image(240, 170, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 240, 170);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    painter.drawEllipse(QPoint(170, 50), 24, 24);
    painter.end();
    QByteArray bytes;
    // The buffer writes into `bytes`, which outlives the save.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return QString::fromLatin1(bytes.toBase64());
}

// Two strokes with every coordinate a fraction of the page: a blue wavy line near the top left and
// a red loop at the top right.
Handwriting underlineInk()
{
    InkStroke wave;
    wave.colorValue = 0xFF1F6FB2;
    wave.width = 3;
    // 31 points, x from 0.06 to 0.81 in steps of 0.025; y cycles 0.285, 0.295, 0.305, 0.315 as i %
    // 4 runs 0 to 3.
    for (int i = 0; i <= 30; ++i)
        wave.points.append({0.06 + i * 0.025, 0.3 + 0.01 * ((i % 4) - 1.5), 0.5});
    InkStroke circle;
    circle.colorValue = 0xFFB00020;
    // 25 points for angles 0 to 2π in steps of π/12, so the loop closes; it is centred at (0.82,
    // 0.06) with radii 0.08 across and 0.035 down.
    for (int i = 0; i <= 24; ++i)
        circle.points.append({0.82 + 0.08 * std::cos(i * M_PI / 12), 0.06 + 0.035 * std::sin(i * M_PI / 12), 0.5});
    return {{wave, circle}, "page"};
}


class NotesScreenshotTest : public NotesTest {
protected:
    // Dates run newest to oldest as added; the notes cover two verses, ink alone, five verses, a
    // long first line with no stored title, one verse, and a short memo.
    void addSixNotes(bool korean)
    {
        const auto at = [](const char *t) { return Timestamp::parse(QString::fromLatin1(t)); };
        Handwriting ink = underlineInk();
        addStored(Note::create(korean ? "시편 23편 묵상\n여호와는 나의 목자시니 내게 부족함이 없으리로다."
                                      : "Psalm 23 study\nThe Lord is my shepherd; I shall not want. He makes me lie "
                                        "down in green pastures. He leads me beside still waters.",
                               korean ? "시편 23편 묵상" : "Psalm 23 study",
                               {.linkedVerses = QList<VerseReference>{kPsa23_1, {"psa", 23, "2"}},
                                .updatedAt = at("2024-03-07T08:00:00")}));
        addStored(Note::create("", "", {.ink = ink, .updatedAt = at("2024-03-06T08:00:00")}));
        addStored(Note::create(korean ? "창조\n태초에 하나님이 천지를 창조하시니라" : "Creation\nIn the beginning",
                               korean ? "창조" : "Creation",
                               {.linkedVerses = QList<VerseReference>{kGen1_1, {"gen", 1, "2"}, {"gen", 1, "3"},
                                                                      {"gen", 2, "1"}, {"gen", 2, "2"}},
                                .updatedAt = at("2024-02-29T08:00:00")}));
        // The phrase repeated five times makes a first line far wider than a card, with an empty
        // stored title.
        addStored(Note::create(QString(korean ? "아주 긴 제목이 한 줄을 넘어가면 말줄임표로 잘립니다 " : "A very long first line ")
                                   .repeated(5),
                               "", {.updatedAt = at("2024-02-01T08:00:00")}));
        addStored(Note::create(korean ? "요한복음 3:16" : "For God so loved the world", korean ? "사랑" : "Love",
                               {.linkedVerses = QList<VerseReference>{kJhn3_16}, .updatedAt = at("2024-01-15T08:00:00")}));
        addStored(Note::create(korean ? "짧은 메모" : "Short memo", "", {.updatedAt = at("2023-12-25T08:00:00")}));
    }
};

} // namespace

TEST_F(NotesScreenshotTest, ListWithNotesAndEmpty)
{
    // Each look starts from an empty store: the empty state, then the six notes at both sizes,
    // then a reset.
    for (const ScreenLook &look : kScreenLooks) {
        SCOPED_TRACE(look.name);
        useLook(look);
        openList({800, 600});
        EXPECT_TRUE(key<EmptyState>("notes-empty")->isVisible());
        saveScreenshot(window, QStringLiteral("notes_empty_%1_800x600").arg(look.name));

        addSixNotes(look.language == UiLanguage::ko);
        for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
            window->resize(size);
            drainEvents(20);
            // At least four cards are shown at either size.
            EXPECT_GE(notes()->list()->shownWidgets().size(), 4);
            saveScreenshot(window, QStringLiteral("notes_list_%1_%2x%3").arg(look.name).arg(size.width()).arg(size.height()));
        }
        // Merging empty data clears the notes, so the next look opens on the empty state again, as
        // the check at the top of the loop expects.
        runTask(profiles.applyMergedData(ProfileData{}));
        settle();
    }
}

TEST_F(NotesScreenshotTest, EditorWithTextInkAndTwoPhotos)
{
    for (const ScreenLook &look : kScreenLooks) {
        SCOPED_TRACE(look.name);
        useLook(look);
        const bool korean = look.language == UiLanguage::ko;
        Note note = Note::create(korean ? "시편 23편 묵상\n여호와는 나의 목자시니 내게 부족함이 없으리로다.\n그가 나를 푸른 "
                                          "풀밭에 누이시며 쉴 만한 물 가로 인도하시는도다."
                                        : "Psalm 23 study\nThe Lord is my shepherd; I shall not want.\nHe makes me "
                                          "lie down in green pastures. He leads me beside still waters.",
                                 korean ? "시편 23편 묵상" : "Psalm 23 study",
                                 {.linkedVerses = QList<VerseReference>{kPsa23_1}, .ink = underlineInk()});
        // Side by side under the text, so both show in the first screen.
        note.photos = {NotePhoto{"1", 0.06, 0.36, 0.4, 0.26, photo(QColor(0x1F6FB2), QColor(0x9FD6FB))},
                       NotePhoto{"2", 0.52, 0.36, 0.4, 0.26, photo(QColor(0x4CAF50), QColor(0xFFE082))}};
        // Stored first, so the editor opens a note that exists in the profile.
        addStored(note);
        for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
            // Each size builds a fresh list and pushes the editor over it.
            openEditor(note, size);
            drainEvents(50);
            // Both photos are placed on the page before the shot.
            EXPECT_EQ(editor()->page()->photos().size(), 2);
            saveScreenshot(window, QStringLiteral("note_editor_%1_%2x%3").arg(look.name).arg(size.width()).arg(size.height()));
        }
        runTask(profiles.applyMergedData(ProfileData{}));
        settle();
    }
}

TEST_F(NotesScreenshotTest, ListAndEditorAreWholeAtTheLargestTextSize)
{
    // Every check below runs at this font size, before any screen is built.
    runTask(profiles.updateFontSize(28));
    openList();
    expectWholeAtLargestText(window, "notes_empty_large_text");
    addSixNotes(false);
    expectWholeAtLargestText(window, "notes_list_large_text");
    Note note = Note::create("Psalm 23 study\nThe Lord is my shepherd; I shall not want.", "Psalm 23 study",
                             {.linkedVerses = QList<VerseReference>{kPsa23_1, kGen1_1}, .ink = underlineInk()});
    // A single photo here keeps the large-text editor to text, two verses, ink and one picture.
    note.photos = {NotePhoto{"1", 0.06, 0.36, 0.4, 0.26, photo(QColor(0x1F6FB2), QColor(0x9FD6FB))}};
    addStored(note);
    openEditor(note);
    expectWholeAtLargestText(window, "note_editor_large_text");
}
