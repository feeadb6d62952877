// A styled note under both format bars, and the colour sheet, in light and dark; saved when
// OSTREL_SCREENSHOTS names a folder. The checks hold either way.

#include "app/l10n/app_copy_scope.h"
#include "app/widgets/kit/modal_overlay.h"
#include "app/widgets/note/note_format_bar.h"
#include "tests/app/widgets/note/note_field_fixture.h"
#include "tests/support/screenshots.h"

#include <QVBoxLayout>

using namespace ostrel;
using namespace ostrel::test;

// Each theme pass builds the note and lays it under a full and a compact format bar. It checks bar
// heights and the theme's default ink, saves a shot, then opens the colour sheet from the style
// button and saves that too.
TEST_F(NoteFieldTest, StyledNoteAndFormatBarsScreenshots)
{
    const QString text = QStringLiteral(
        "Morning reading\n"
        "In the beginning was the Word, and the Word was with God.\n"
        "Underlined, red, blue and default ink; a stored large size.\n"
        "태초에 말씀이 계시니라 — 한국어 메모도 함께.");
    // indexOf returns the first occurrence, so each phrase must first appear where its span
    // belongs.
    const auto at = [&text](const QString &phrase) { return int(text.indexOf(phrase)); };
    const auto span = [&at](const QString &phrase, bool underline, std::optional<qint64> color,
                            std::optional<double> size = {}) {
        // The end is the start plus the phrase length in UTF-16 units, matching half-open spans.
        return NoteSpan{at(phrase), at(phrase) + int(phrase.size()), underline, color, size};
    };
    const QList<NoteSpan> spans = {
        span("In the beginning", true, {}),
        span("Underlined", true, {}),
        span("red", false, 0xFFB00020),
        span("blue", false, 0xFF1565C0),
        span("default ink", false, 0xFF2C2C2C),
        span("large size", false, {}, 26.0),
        span(QStringLiteral("태초에 말씀이 계시니라"), true, 0xFF2E7D32),
    };

    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ThemeApplier::apply(window, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        AppCopyScope::provide(window, AppCopy(UiLanguage::en));
        // The previous pass's layout and widgets are deleted, and the fixture pointers nulled,
        // before open builds a fresh field and controller.
        delete window->layout();
        qDeleteAll(window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
        field = nullptr;
        controller = nullptr;
        open(text, spans);

        auto *column = new QVBoxLayout(window);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // The two bars differ in their arguments: the first gets an underline and colour style
        // with the pen tool, the second an empty style with the text tool.
        auto *bar = new NoteFormatBar({true, 0xFFB00020}, NoteTool::pen, false, {}, window);
        auto *compact = new NoteFormatBar({}, NoteTool::text, true, {}, window);
        column->addWidget(bar);
        column->addWidget(compact);
        column->addWidget(field, 1);
        window->resize(620, 520);
        // Focus is taken away and the pointer parked in a corner so no caret or hover state shows
        // in the shots.
        field->clearFocus();
        QTest::mouseMove(window, QPoint(600, 500));
        drainEvents(20);

        EXPECT_EQ(compact->height(), 40);
        EXPECT_EQ(bar->height(), 48);
        // One unit into the phrase lies inside the default-ink span, whose paint must follow the
        // theme.
        EXPECT_EQ(drawnAt(at("default ink") + 1).foreground().color().rgba(), dark ? 0xFFECEDEAu : 0xFF000000u);
        saveScreenshot(window, dark ? "note_text_dark" : "note_text_light");

        // The "note-style" child of the full bar opens the modal colour sheet.
        QTest::mouseClick(bar->findChild<QWidget *>("note-style"), Qt::LeftButton);
        drainEvents(20);
        ASSERT_NE(find<ModalOverlay>("modal-sheet"), nullptr);
        saveScreenshot(window, dark ? "note_color_sheet_dark" : "note_color_sheet_light");
        // The sheet is dismissed and deletions flushed so the next pass starts with no overlay.
        find<ModalOverlay>("modal-sheet")->dismiss();
        flushDeletes();
    }
}
