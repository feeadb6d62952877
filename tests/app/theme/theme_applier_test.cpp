/*
 * Checks that ThemeApplier themes a live window in place: palette, application font scaled by the
 * text scale, a style sheet whose rules are keyed on the window's theme property, and a ThemeScope
 * that notifies dependants only when the theme changes. Widgets opt into looks through
 * setThemeRole and setTextStyleRole before or after the apply. Font sizes are pixels × scale ×
 * 0.75 points, so 18 px at 1.5 is 20.25 pt. Each test resets the global sheet and palette
 * afterwards, since apply changes application-wide state.
 */
#include "app/theme/app_fonts.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"

#include "tests/support/run_task.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::test::drainEvents;

namespace {

class ThemeApplierTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadAppFonts(); }
    void TearDown() override
    {
        // Clearing the sheet and palette keeps one test's theme from leaking into the next, since
        // both are application-wide.
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }
};

} // namespace

TEST_F(ThemeApplierTest, ShippedFontsLoadFromTheDataFolder)
{
    // At least six font files are expected from the data folder.
    EXPECT_GE(loadAppFonts(), 6);
    EXPECT_TRUE(QFontDatabase::styles("Roboto").contains("Medium"));
    EXPECT_TRUE(QFontDatabase::families().contains(kMaterialIconsFamily));
    QFont medium("Roboto");
    medium.setWeight(QFont::Medium);
    // A Medium weight request must resolve to the shipped Medium face, not a synthesized bold of
    // the regular one.
    EXPECT_EQ(QFontInfo(medium).styleName(), "Medium");
}

TEST_F(ThemeApplierTest, MissingFontFolderIsReportedAndChangesNothing)
{
    // A missing folder loads nothing and returns 0.
    EXPECT_EQ(loadAppFonts("/nonexistent/fonts"), 0);
}

TEST_F(ThemeApplierTest, RestylesOpenWidgetsInPlace)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *title = new QLabel("Title", &window);
    setTextStyleRole(title, TextStyleRole::titleLarge);
    auto *plain = new QLabel("Body", &window);
    auto *filled = new QPushButton("Go", &window);
    setThemeRole(filled, ThemeRole::filledButton);
    auto *barTitle = new QLabel("Genesis 1", &window);
    setThemeRole(barTitle, ThemeRole::topBarTitle);
    layout->addWidget(title);
    layout->addWidget(plain);
    layout->addWidget(filled);
    layout->addWidget(barTitle);
    window.show();

    ThemeApplier::apply(&window, AppTheme::lightTheme(), 1.0);
    // ensurePolished makes the label pick up role-based fonts before its font is read.
    title->ensurePolished();
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0xFD, 0xF8, 0xF0));
    EXPECT_EQ(plain->palette().color(QPalette::WindowText), QColor(0x16, 0x21, 0x3A));
    // Title at 18 px and scale 1.0 is 13.5 pt; the plain label below is 14 px, 10.5 pt.
    EXPECT_DOUBLE_EQ(title->font().pointSizeF(), 18 * 0.75);
    EXPECT_EQ(title->font().weight(), QFont::Medium);
    EXPECT_DOUBLE_EQ(plain->font().pointSizeF(), 14 * 0.75);
    EXPECT_EQ(ThemeScope::heldBy(&window)->value().brightness, Brightness::light);
    // The bar's title: the theme's title style, centred.
    EXPECT_DOUBLE_EQ(barTitle->font().pointSizeF(), 18 * 0.75);
    EXPECT_EQ(barTitle->font().weight(), QFont::Medium);
    EXPECT_EQ(barTitle->palette().color(QPalette::WindowText), QColor(0x16, 0x21, 0x3A));
    EXPECT_EQ(barTitle->alignment(), Qt::AlignCenter);
    // The pixel six in from the left edge at mid-height lies in the button's fill, clear of its
    // label text.
    const auto buttonFill = [filled] { return filled->grab().toImage().pixelColor(6, filled->height() / 2); };
    EXPECT_EQ(buttonFill(), QColor(0x06, 0x2E, 0x62));

    // Dark and a larger text scale: the same widgets change.
    int heard = 0;
    // The callback counts only notifications that carry the dark theme, so the two applies below
    // must add exactly one.
    ThemeScope::depend(plain, [&heard](const ThemeData &t) { heard += t.brightness == Brightness::dark; });
    ThemeApplier::apply(&window, AppTheme::darkTheme(), 1.5);
    title->ensurePolished();
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0x0E, 0x16, 0x26));
    EXPECT_EQ(plain->palette().color(QPalette::WindowText), QColor(0xEA, 0xF0, 0xF7));
    EXPECT_DOUBLE_EQ(title->font().pointSizeF(), 18 * 1.5 * 0.75);
    EXPECT_DOUBLE_EQ(plain->font().pointSizeF(), 14 * 1.5 * 0.75);
    EXPECT_DOUBLE_EQ(barTitle->font().pointSizeF(), 18 * 1.5 * 0.75);
    EXPECT_EQ(barTitle->palette().color(QPalette::WindowText), QColor(0xEA, 0xF0, 0xF7));
    EXPECT_EQ(buttonFill(), QColor(0x9F, 0xD6, 0xFB));
    EXPECT_EQ(heard, 1);
    // themeOf returns a reference to the value held by the window's scope, not a copy.
    EXPECT_EQ(&themeOf(plain), &ThemeScope::heldBy(&window)->value());
    EXPECT_EQ(themeOf(plain).brightness, Brightness::dark);

    // The same theme again tells nobody.
    ThemeApplier::apply(&window, AppTheme::darkTheme(), 1.0);
    EXPECT_EQ(heard, 1);

    qApp->setStyleSheet(QString());
    // With the sheet cleared the application style is still Fusion.
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
}

TEST_F(ThemeApplierTest, StyleSheetCarriesBothThemesColoursAndNoFontSizes)
{
    const QString sheet = ThemeApplier::styleSheet(AppTheme::lightTheme());
    // Every rule is prefixed by the window's ostrelTheme property, so light and dark rules sit in
    // one sheet and switching theme only flips that property.
    EXPECT_TRUE(sheet.contains("*[ostrelTheme=\"light\"] *[ostrelRole=\"snackBar\"] { background: #16213a; border: none; "
                               "border-radius: 8px; }"));
    EXPECT_TRUE(sheet.contains("*[ostrelTheme=\"light\"] *[ostrelRole=\"card\"] { background: #ffffff; border: 1px solid "
                               "#e6ddcb; border-radius: 12px; }"));
    EXPECT_TRUE(sheet.contains("border: 2px solid #062e62")) << "focused field";
    EXPECT_TRUE(sheet.contains("*[ostrelTheme=\"dark\"] *[ostrelRole=\"snackBar\"] { background: #eaf0f7;"))
        << "the dark rules too";
    EXPECT_FALSE(sheet.contains("font-size")) << "the text scale is the application font";
    // A switch between the two themes keeps the sheet.
    EXPECT_EQ(ThemeApplier::styleSheet(AppTheme::darkTheme()), sheet);
}

TEST_F(ThemeApplierTest, ThemeOfAWidgetWithoutScopeIsLight)
{
    QWidget lone;
    EXPECT_EQ(themeOf(&lone).brightness, Brightness::light);
    // With no widget at all the fallback is still the light theme, whose primary colour is the
    // opaque 062E62.
    EXPECT_EQ(themeOf(nullptr).colors.primary, 0xFF062E62);
}

// A text view or editor in a themed window is drawn from the palette, never as a form field;
// line edits and editors that ask for it with the input role are.
TEST_F(ThemeApplierTest, TextViewsKeepThePaletteLookAndOnlyFieldsLookLikeFields)
{
    QWidget window;
    window.resize(400, 600);
    auto *layout = new QVBoxLayout(&window);
    auto *line = new QLineEdit(&window);
    auto *browser = new QTextBrowser(&window);
    auto *editor = new QTextEdit(&window);
    auto *plainEditor = new QPlainTextEdit(&window);
    auto *memo = new QPlainTextEdit(&window);
    setThemeRole(memo, ThemeRole::input);
    for (QWidget *w : std::initializer_list<QWidget *>{line, browser, editor, plainEditor, memo})
        layout->addWidget(w);
    window.show();

    for (const ThemeData &theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
        SCOPED_TRACE(int(theme.brightness));
        ThemeApplier::apply(&window, theme);
        // The events are drained so polish and repaint have run before the pixels are grabbed.
        drainEvents();
        const QColor page = argbColor(theme.pageBackground);
        const QColor fill = argbColor(theme.input.fillColor);
        // The sample is taken at the widget's centre, away from borders and focus frames.
        const auto inside = [](QWidget *w) { return w->grab().toImage().pixelColor(w->width() / 2, w->height() / 2); };
        EXPECT_EQ(inside(line), fill);
        EXPECT_EQ(inside(memo), fill);
        for (QAbstractScrollArea *view : std::initializer_list<QAbstractScrollArea *>{browser, editor, plainEditor}) {
            SCOPED_TRACE(view->metaObject()->className());
            EXPECT_EQ(inside(view), page);
            EXPECT_EQ(view->palette().color(QPalette::Text), argbColor(theme.colors.onSurface));
            // A viewport starting within two pixels of the left edge means no field padding was
            // applied.
            EXPECT_LE(view->viewport()->geometry().left(), 2) << "no field padding around the text";
        }
        // An editor given the input role gets the field's padding, at least ten pixels.
        EXPECT_GE(memo->viewport()->geometry().left(), 10) << "the field's padding";
    }
}

// A text-size step is a font change, a theme switch a palette change and a restyle of the
// kit's widgets: the app's sheet stays, fonts that widgets set stay, and the application
// font reaches every other widget.
TEST_F(ThemeApplierTest, ScaleAndThemeChangesKeepTheSheetAndWidgetsOwnFonts)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *plain = new QLabel("Body", &window);
    auto *inCard = new QLabel("In a card", &window);
    setThemeRole(inCard, ThemeRole::card);
    auto *own = new QLabel("Own size", &window);
    layout->addWidget(plain);
    layout->addWidget(inCard);
    layout->addWidget(own);
    window.show();
    ThemeApplier::apply(&window, AppTheme::lightTheme(), 1.0);
    // The sheet is captured after the first apply; each later step must leave it byte for byte the
    // same.
    const QString sheet = qApp->styleSheet();
    QFont big("Roboto");
    big.setPointSizeF(30);
    // A font set on the widget itself must survive every apply, because apply only changes the
    // application font.
    own->setFont(big);

    struct Step {
        const char *name;
        ThemeData theme;
        double scale;
    };
    const Step steps[] = {
        {"larger text", AppTheme::lightTheme(), 20.0 / 18},
        {"dark", AppTheme::darkTheme(), 20.0 / 18},
        {"smaller text in dark", AppTheme::darkTheme(), 14.0 / 18},
        {"light again", AppTheme::lightTheme(), 1.0},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        ThemeApplier::apply(&window, step.theme, step.scale);
        EXPECT_EQ(qApp->styleSheet(), sheet);
        EXPECT_DOUBLE_EQ(own->font().pointSizeF(), 30);
        // At 20/18 the plain label is 14 × 20/18 × 0.75 ≈ 11.67 pt, the same as the label in a
        // card.
        EXPECT_DOUBLE_EQ(plain->font().pointSizeF(), 14 * step.scale * 0.75);
        EXPECT_DOUBLE_EQ(inCard->font().pointSizeF(), 14 * step.scale * 0.75);
        EXPECT_EQ(window.property("ostrelTheme").toString(), step.theme.brightness == Brightness::dark ? "dark" : "light");
        // Three pixels down from the top lies in the card's background, not in the text.
        EXPECT_EQ(inCard->grab().toImage().pixelColor(inCard->width() / 2, 3), argbColor(step.theme.card.color));
    }
}

// A widget polished before it was placed (its size asked, say) takes the look of the window
// it comes into.
TEST_F(ThemeApplierTest, WidgetPolishedBeforeItIsPlacedTakesTheWindowsLook)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    window.show();
    for (const ThemeData &theme : {AppTheme::darkTheme(), AppTheme::lightTheme()}) {
        SCOPED_TRACE(int(theme.brightness));
        ThemeApplier::apply(&window, theme);
        // The widget is made without a parent and polished first, so it starts with no themed
        // ancestor.
        auto *loose = new QWidget;
        auto *save = new QPushButton("Save", loose);
        setThemeRole(save, ThemeRole::filledButton);
        loose->ensurePolished();
        save->ensurePolished();
        layout->addWidget(loose);
        loose->show();
        drainEvents();
        EXPECT_EQ(save->grab().toImage().pixelColor(6, save->height() / 2), argbColor(theme.filledButton.background));
        // A filled button is at least 44 pixels tall.
        EXPECT_GE(save->height(), 44);
    }
}
