// The brand logo and the copyright statement: the rounded picture and its accessible name,
// the notices (selectable, the same in every UI language), and the contact mail link.

#include "app/l10n/app_copy_scope.h"
#include "app/widgets/brand_logo.h"
#include "app/widgets/copyright_statement.h"
#include "tests/app/widgets/kit/kit_fixture.h"
#include "tests/support/recording_url_launcher.h"
#include "tests/support/screenshots.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QClipboard>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// What the statement says, in order, every label's text joined.
QStringList shownTexts(const QWidget *root)
{
    // Labels come first and buttons after, each in findChildren order, so two lists match only if
    // both the texts and that order are unchanged.
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>())
        texts << label->text();
    for (const QAbstractButton *button : root->findChildren<QAbstractButton *>())
        texts << button->text();
    return texts;
}

} // namespace

TEST_F(KitTest, BrandLogoIsARoundedImageNamedOstrel)
{
    // The size given is the widget's side in pixels, here 100 by 100.
    auto *logo = new BrandLogo(100, window);
    logo->show();
    EXPECT_DOUBLE_EQ(logo->cornerRadius(), 22.37);
    EXPECT_EQ(logo->size(), QSize(100, 100));

    // Screen readers see the logo as a graphic named "Ostrel", whatever the UI language.
    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(logo);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::Graphic);
    EXPECT_EQ(access->text(QAccessible::Name), "Ostrel");

    // picture(size, ratio) gives an image of size times ratio pixels, so 100 at ratio 2 is 200 by
    // 200.
    const QImage picture = BrandLogo::picture(100, 1);
    ASSERT_FALSE(picture.isNull()) << "assets/brand/icon_1024.png is not readable";
    EXPECT_EQ(picture.size(), QSize(100, 100));
    // Outside the rounding the corner is clear, on the rounding's edge partly covered, and
    // the middle is the opaque picture.
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    // The bottom-right corner is cut just like the top-left one.
    EXPECT_EQ(qAlpha(picture.pixel(99, 99)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(50, 50)), 255);
    // The middle of the top edge stays opaque because the rounding only cuts the four corners.
    EXPECT_EQ(qAlpha(picture.pixel(50, 0)), 255);
    // The centre of pixel (6, 6) lies about 22.44 from the corner circle's centre at (22.37,
    // 22.37), just past the radius, so it is only partly covered.
    const int edge = qAlpha(picture.pixel(6, 6)); // the circle of radius 22.37 crosses this pixel
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);

    // Each size and ratio is made once and kept.
    EXPECT_EQ(BrandLogo::picture(100, 1).cacheKey(), picture.cacheKey());
    // Another ratio is another cache entry with its own size.
    EXPECT_EQ(BrandLogo::picture(100, 2).size(), QSize(200, 200));
}

class CopyrightTest : public KitTest {
protected:
    // The statement is wrapped in a resizable scroll area with 20 px margins and sized to the
    // window. Events are drained so layout is settled before texts are read or links clicked.
    CopyrightStatement *showStatement(const QString &contactEmail)
    {
        auto *scroll = new QScrollArea(window);
        scroll->setWidgetResizable(true);
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(20, 20, 20, 20);
        auto *statement = new CopyrightStatement(contactEmail, page);
        column->addWidget(statement);
        scroll->setWidget(page);
        scroll->setGeometry(window->rect());
        scroll->show();
        drainEvents();
        return statement;
    }
};

// The statement ignores the UI language: every label and button text must stay the same under each
// language. Screenshots are saved for each language and for the light and dark themes.
TEST_F(CopyrightTest, ReadsTheSameInEveryLanguage)
{
    AppCopyScope::provide(window, AppCopy(UiLanguage::en));
    CopyrightStatement *statement = showStatement("publisher@example.org");
    const QStringList english = shownTexts(statement);
    // The contact heading carries both languages in one string, which is why it needs no change
    // when the language does.
    EXPECT_TRUE(english.contains("Contact · Холбоо барих"));
    EXPECT_TRUE(english.contains("English Bibles"));
    EXPECT_TRUE(english.contains("World English Bible (WEB). Public domain."));
    for (UiLanguage language : {UiLanguage::nw, UiLanguage::ko}) {
        AppCopyScope::provide(window, AppCopy(language));
        drainEvents();
        EXPECT_EQ(shownTexts(statement), english) << uiLanguageCode(language).toStdString();
        saveScreenshot(window, "copyright_" + uiLanguageCode(language));
    }
    // English is restored before the theme screenshots so both show the same copy.
    AppCopyScope::provide(window, AppCopy(UiLanguage::en));
    saveScreenshot(window, "copyright_light");
    ThemeApplier::apply(window, AppTheme::darkTheme());
    drainEvents();
    saveScreenshot(window, "copyright_dark");
}

TEST_F(CopyrightTest, NoticesSayWhatTheShippedIndexSaysAndCanBeCopied)
{
    QFile file(QStringLiteral(OSTREL_SOURCE_DIR "/assets/bible/index.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject index = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_TRUE(CopyrightStatement::englishNotice().contains(index["copyright"].toString()));
    EXPECT_TRUE(CopyrightStatement::englishNotice().contains(index["license"].toObject()["note"].toString()));
    EXPECT_TRUE(CopyrightStatement::norvanNotice().contains("World English Bible"));

    CopyrightStatement *statement = showStatement({});
    // Both notices must be selectable by mouse only; a 28-character selection is copied with
    // Ctrl+C and must reach the clipboard whole.
    for (const char *key : {"copyright-norvan-notice", "copyright-english-notice"}) {
        auto *notice = statement->findChild<QLabel *>(key);
        ASSERT_NE(notice, nullptr) << key;
        EXPECT_EQ(notice->textInteractionFlags(), Qt::TextSelectableByMouse) << key; // no cursor, not editable
        notice->setFocus();
        // This needs each notice to be at least 28 characters long, or the size check below fails.
        notice->setSelection(0, 28);
        QTest::keyClick(notice, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), notice->selectedText()) << key;
        EXPECT_EQ(notice->selectedText().size(), 28) << key;
    }
}

TEST_F(CopyrightTest, TheContactAddressOpensANewMail)
{
    // The recording launcher collects opened URLs instead of opening them, so the test can count
    // them.
    RecordingUrlLauncher launcher;
    CopyrightStatement *withAddress = showStatement("publisher@example.org");
    auto *link = withAddress->findChild<QAbstractButton *>("copyright-contact-email");
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->isVisible());
    EXPECT_EQ(link->font().weight(), QFont::DemiBold);
    EXPECT_TRUE(link->font().underline());
    // A click and a Return key each open the mail once, which is why two identical mailto URLs are
    // expected.
    QTest::mouseClick(link, Qt::LeftButton);
    link->setFocus();
    QTest::keyClick(link, Qt::Key_Return);
    EXPECT_EQ(launcher.opened, (QList<QUrl>{QUrl("mailto:publisher@example.org"), QUrl("mailto:publisher@example.org")}));
}

TEST_F(CopyrightTest, WithoutAnAddressThereIsNoMailLink)
{
    RecordingUrlLauncher launcher;
    // With an empty address no link widget is created at all, not merely hidden, and nothing is
    // launched.
    CopyrightStatement *statement = showStatement({});
    EXPECT_EQ(statement->findChild<QWidget *>("copyright-contact-email"), nullptr);
    EXPECT_TRUE(launcher.opened.isEmpty());
}
