#include "app/theme/app_fonts.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

class ThemeApplierTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadAppFonts(); }
    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }
};

} // namespace

TEST_F(ThemeApplierTest, ShippedFontsLoadFromTheDataFolder)
{
    EXPECT_GE(loadAppFonts(), 6);
    EXPECT_TRUE(QFontDatabase::styles("Roboto").contains("Medium"));
    EXPECT_TRUE(QFontDatabase::families().contains(kMaterialIconsFamily));
    QFont medium("Roboto");
    medium.setWeight(QFont::Medium);
    EXPECT_EQ(QFontInfo(medium).styleName(), "Medium");
}

TEST_F(ThemeApplierTest, MissingFontFolderIsReportedAndChangesNothing)
{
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
    layout->addWidget(title);
    layout->addWidget(plain);
    layout->addWidget(filled);
    window.show();

    ThemeApplier::apply(&window, AppTheme::lightTheme(), 1.0);
    title->ensurePolished();
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0xFD, 0xF8, 0xF0));
    EXPECT_EQ(plain->palette().color(QPalette::WindowText), QColor(0x16, 0x21, 0x3A));
    EXPECT_DOUBLE_EQ(title->font().pointSizeF(), 18 * 0.75);
    EXPECT_EQ(title->font().weight(), QFont::Medium);
    EXPECT_DOUBLE_EQ(plain->font().pointSizeF(), 14 * 0.75);
    EXPECT_EQ(ThemeScope::heldBy(&window)->value().brightness, Brightness::light);

    // Dark and a larger text scale: the same widgets change.
    int heard = 0;
    ThemeScope::depend(plain, [&heard](const ThemeData &t) { heard += t.brightness == Brightness::dark; });
    ThemeApplier::apply(&window, AppTheme::darkTheme(), 1.5);
    title->ensurePolished();
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0x0E, 0x16, 0x26));
    EXPECT_EQ(plain->palette().color(QPalette::WindowText), QColor(0xEA, 0xF0, 0xF7));
    EXPECT_DOUBLE_EQ(title->font().pointSizeF(), 18 * 1.5 * 0.75);
    EXPECT_DOUBLE_EQ(plain->font().pointSizeF(), 14 * 1.5 * 0.75);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(&themeOf(plain), &ThemeScope::heldBy(&window)->value());
    EXPECT_EQ(themeOf(plain).brightness, Brightness::dark);

    // The same theme again tells nobody.
    ThemeApplier::apply(&window, AppTheme::darkTheme(), 1.0);
    EXPECT_EQ(heard, 1);

    qApp->setStyleSheet(QString());
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
}

TEST_F(ThemeApplierTest, StyleSheetCarriesTheThemeColoursAndScaledSizes)
{
    const QString light = ThemeApplier::styleSheet(AppTheme::lightTheme(), 1.0);
    EXPECT_TRUE(light.contains("background: #16213a; border: none; border-radius: 8px;")) << "snack bar";
    EXPECT_TRUE(light.contains("background: #ffffff; border: 1px solid #e6ddcb; border-radius: 12px;")) << "card";
    EXPECT_TRUE(light.contains("border: 2px solid #062e62")) << "focused field";
    EXPECT_TRUE(light.contains("font-size: 13.500pt; font-weight: 500;")) << "title large";
    const QString scaled = ThemeApplier::styleSheet(AppTheme::lightTheme(), 28.0 / 18.0);
    EXPECT_TRUE(scaled.contains("font-size: 21.000pt; font-weight: 500;")) << "title large at 28/18";
    const QString dark = ThemeApplier::styleSheet(AppTheme::darkTheme(), 1.0);
    EXPECT_TRUE(dark.contains("background: #eaf0f7; border: none; border-radius: 8px;")) << "dark snack bar";
}

TEST_F(ThemeApplierTest, ThemeOfAWidgetWithoutScopeIsLight)
{
    QWidget lone;
    EXPECT_EQ(themeOf(&lone).brightness, Brightness::light);
    EXPECT_EQ(themeOf(nullptr).colors.primary, 0xFF062E62);
}
