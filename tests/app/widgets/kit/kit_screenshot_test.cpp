// Draws a sample page with the kit in light and dark, a snack bar and a sheet open, and
// saves it when OSTREL_SCREENSHOTS names a folder. The checks hold either way.

#include "app/theme/app_text_styles.h"
#include "app/theme/text_format_bridge.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/kit/alert_dialog.h"
#include "app/widgets/kit/chips.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/kit/page_stack.h"
#include "tests/app/widgets/kit/kit_fixture.h"
#include "tests/support/screenshots.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTextBrowser>
#include <QVBoxLayout>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Verses in a text view, formatted through the text-style bridge: numbers in the verse-number
// style, text in the verse style on the theme's text colour, highlights as a text background.
QTextBrowser *verseView(const ThemeData &theme)
{
    // The view is named, frameless and has no vertical scroll bar, so only the verse text shows.
    auto *view = new QTextBrowser;
    view->setObjectName("verse-view");
    view->setFrameShape(QFrame::NoFrame);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QTextDocument *document = view->document();
    // A zero document margin lets the text start at the view's own edge.
    document->setDocumentMargin(0);
    // The verse style at size 18, recoloured with the theme's onSurface colour, becomes the
    // document's default via applyTextStyle.
    const TextStyle body = AppTextStyles::verseText(18).copyWith({}, {}, theme.colors.onSurface);
    applyTextStyle(document, body);
    const QTextCharFormat number = textCharFormat(AppTextStyles::verseNumber(18));
    // plain comes from the recoloured body style, so inserted verse text carries the theme's text
    // colour.
    const QTextCharFormat plain = textCharFormat(body);
    struct Verse {
        int number;
        QString text;
        QString highlight;
    };
    // The fourth verse uses escaped non-Latin text, so the screenshot shows more than one script.
    const Verse verses[] = {
        {1, "In the beginning, God created the heavens and the earth.", {}},
        {2, "The earth was formless and empty. Darkness was on the surface of the deep.", "yellow"},
        {3, "God said, \u201cLet there be light,\u201d and there was light.", "blue"},
        {4, "\uac1c\uc5ed\ud55c\uae00 \u2014 \u041e\u0441\u0442\u0440\u0435\u043b", {}},
    };
    QTextCursor cursor(document);
    for (const Verse &verse : verses) {
        // A no-break space keeps each verse number on the same line as its text.
        cursor.insertText(QString::number(verse.number) + QChar(0x00A0), number);
        // A per-verse copy of plain, so one verse's highlight background is not carried into the
        // next verse.
        QTextCharFormat text = plain;
        if (!verse.highlight.isEmpty())
            text.setBackground(argbColor(AppTheme::getHighlightColor(verse.highlight, theme.brightness)));
        cursor.insertText(verse.text, text);
        // The gap after each verse uses plain, so it is not highlighted.
        cursor.insertText(QStringLiteral(" "), plain);
    }
    // The height is fixed to three verse lines, rounded up; with the scroll bar off, any text
    // beyond that is clipped.
    view->setFixedHeight(qCeil(AppTextStyles::verseText(18).lineHeight() * 3));
    return view;
}

// Builds the whole page with every widget parented to page, so deleting the page's owner frees all
// of them.
QWidget *samplePage(const ThemeData &theme)
{
    auto *page = new QWidget;
    page->setObjectName("sample-page");
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    // Zero margins and spacing let the top bar and divider run edge to edge.
    column->setSpacing(0);

    auto *bar = new QWidget(page);
    setThemeRole(bar, ThemeRole::topBar);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 4, 8, 4);
    auto *menu = new QPushButton(bar);
    menu->setIcon(materialIcon("menu", QPalette::WindowText));
    menu->setIconSize(QSize(24, 24));
    barRow->addWidget(menu);
    auto *title = new QLabel("Genesis 1", bar);
    setThemeRole(title, ThemeRole::topBarTitle);
    title->setAlignment(Qt::AlignCenter);
    barRow->addWidget(title, 1);
    barRow->addWidget(makeIconLabel("bookmark_border", 24, bar));
    column->addWidget(bar);
    auto *rule = new QFrame(page);
    setThemeRole(rule, ThemeRole::hDivider);
    column->addWidget(rule);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 16, 20, 16);
    body->setSpacing(12);
    column->addLayout(body);

    auto *chips = new QHBoxLayout;
    // Two choice chips are added, and only HLV is selected.
    for (const char *id : {"HLV", "WEB"}) {
        auto *chip = new ChoiceChip(id, QString("translation-base-") + id, page);
        chip->setSelected(QString(id) == "HLV");
        chips->addWidget(chip);
    }
    // Filter chips: KJV is selected and BSB is not.
    auto *compare = new FilterChip("KJV", "translation-chip-kjv", page);
    compare->setSelected(true);
    chips->addWidget(compare);
    chips->addWidget(new FilterChip("BSB", "translation-chip-bsb", page));
    chips->addStretch(1);
    body->addLayout(chips);

    auto *heading = new QLabel("The Creation", page);
    heading->setFont(AppTextStyles::sectionHeading(18).font());
    body->addWidget(heading);

    auto *card = new QFrame(page);
    setThemeRole(card, ThemeRole::card);
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(16, 12, 16, 12);
    // The colours go into the document formats when the page is built, which is why the view takes
    // the theme as an argument and the page is rebuilt for each theme.
    auto *verses = verseView(theme);
    cardColumn->addWidget(verses);
    auto *caption = new QLabel("World English Bible \u00b7 public domain", card);
    setTextStyleRole(caption, TextStyleRole::bodySmall);
    cardColumn->addWidget(caption);
    body->addWidget(card);

    auto *field = new QLineEdit(page);
    field->setPlaceholderText("Search books");
    body->addWidget(field);

    auto *buttons = new QHBoxLayout;
    auto *filled = new QPushButton("Save", page);
    setThemeRole(filled, ThemeRole::filledButton);
    auto *outlined = new QPushButton("Share", page);
    setThemeRole(outlined, ThemeRole::outlinedButton);
    buttons->addWidget(filled);
    buttons->addWidget(outlined);
    buttons->addWidget(new QPushButton("Cancel", page));
    buttons->addStretch(1);
    auto *fab = new QPushButton(page);
    setThemeRole(fab, ThemeRole::fab);
    // The action button's icon is tinted with the theme's action-button foreground when it is
    // created.
    fab->setIcon(materialIcon("edit_note", argbColor(theme.fab.foreground)));
    fab->setIconSize(QSize(24, 24));
    buttons->addWidget(fab);
    body->addLayout(buttons);

    auto *slider = new QSlider(Qt::Horizontal, page);
    // The range is 14..28 and the value 18, so the handle sits partway along the track.
    slider->setRange(14, 28);
    slider->setValue(18);
    body->addWidget(slider);
    body->addStretch(1);
    return page;
}

// The reader's colour sheet: five circles and a "Remove color" button.
QWidget *colorSheet(const ThemeData &theme)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 0, 24, 24);
    column->setSpacing(16);
    auto *title = new QLabel("Highlight color", content);
    setTextStyleRole(title, TextStyleRole::titleMedium);
    column->addWidget(title);
    auto *row = new QHBoxLayout;
    for (const char *name : {"yellow", "green", "blue", "pink", "orange"}) {
        auto *dot = new QPushButton(content);
        dot->setObjectName(QString("color-") + name);
        dot->setFixedSize(48, 48);
        // Each dot gets its own style sheet: its fill is the named highlight colour for the
        // theme's brightness, and its 2-pixel border is the theme's outline colour.
        dot->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 2px solid %2; "
                                          "border-radius: 24px; min-height: 44px; padding: 0px; }")
                               .arg(argbColor(AppTheme::getHighlightColor(name, theme.brightness)).name(),
                                    argbColor(theme.colors.outline).name()));
        row->addWidget(dot);
    }
    column->addLayout(row);
    // Alignment centres the Remove button instead of stretching it across the row.
    column->addWidget(new QPushButton("Remove color", content), 0, Qt::AlignHCenter);
    return content;
}

class KitScreenshotTest : public KitTest {};

} // namespace

TEST_F(KitScreenshotTest, SamplePageInLightAndDark)
{
    // The window is resized to 720 by 720, and the zero-margin layout makes the page stack fill
    // it.
    window->resize(720, 720);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    // A new page and stack are built for each theme, and the previous ones were deleted at the end
    // of the last pass.
    for (const ThemeData &theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
        const QString name = theme.brightness == Brightness::light ? "light" : "dark";
        SCOPED_TRACE(name.toStdString());
        ThemeApplier::apply(window, theme);
        auto *stack = new PageStack(samplePage(theme), window);
        layout->addWidget(stack);
        stack->show();
        drainEvents();
        // Saving only writes a file when the folder is set, so the checks below run the same
        // either way.
        saveScreenshot(window, "kit-page-" + name);

        OverlayHost *host = OverlayHost::of(window);
        // A snack bar and a sheet are open together, so one screenshot shows both over the page.
        host->showSnackBar("Chapter copied");
        SheetOptions options;
        options.cornerRadius = 20;
        host->openSheet(colorSheet(theme), options);
        drainEvents();
        // Both widgets are found by object name under the window.
        EXPECT_TRUE(find<QWidget>("snack-bar")->isVisible());
        EXPECT_TRUE(find<QWidget>("modal-sheet")->isVisible());
        const QImage shot = window->grab().toImage();
        // The barrier dims the page; the sheet is the theme's surface.
        const QRect panel = find<QWidget>("modal-sheet-panel")->geometry();
        // The sample is taken at the panel's centre column, 4 pixels above its bottom, away from
        // the rounded top corners and the handle.
        const QColor sheetColor = shot.pixelColor(panel.center().x(), panel.bottom() - 4);
        EXPECT_EQ(sheetColor, argbColor(theme.modal.sheetBackground));
        saveScreenshot(window, "kit-sheet-" + name);

        // The top modal is the sheet here; it is dismissed before the dialog opens.
        host->topModal()->dismiss();
        auto *dialog = new AlertDialog("Delete this note?", "The note and its drawings are removed.");
        dialog->addAnswer("Cancel", "confirm-no", false);
        dialog->addAnswer("Delete", "confirm-yes", true, AlertDialog::ActionKind::filled);
        host->openDialog(dialog);
        drainEvents();
        saveScreenshot(window, "kit-dialog-" + name);
        // Now the top modal is the dialog.
        host->topModal()->dismiss();
        host->hideSnackBar();
        // Deleting the stack and flushing deferred deletes leaves the layout empty and no overlay
        // behind for the next theme.
        delete stack;
        flushDeletes();
    }
}
