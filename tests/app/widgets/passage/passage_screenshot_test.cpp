// The passage panel on its book step with a search and on its chapter step, in English and
// Korean (and the chapter step in dark), and the passage sheet on a 450-high window; saved
// when OSTREL_SCREENSHOTS names a folder. The checks hold either way.

#include "tests/app/widgets/passage/passage_fixture.h"
#include "app/widgets/kit/modal_overlay.h"
#include "tests/support/screenshots.h"

using namespace ostrel;
using namespace ostrel::test;

TEST_F(PassageTest, PanelStepsInEnglishAndKorean)
{
    struct Case {
        UiLanguage language;
        const char *name;
        const char *search;
        QStringList found;
    };
    const Case cases[] = {
        {UiLanguage::en, "en", "jo", {"jos", "job", "jol", "jon", "jhn", "1jn", "2jn", "3jn", "rev"}},
        {UiLanguage::ko, "ko", "\uc0ac\ubb34\uc5d8", {"1sa", "2sa"}},
    };
    window->resize(300, 640);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AppCopyScope::provide(window, AppCopy(c.language));
        delete window->findChild<ReaderPassagePanel *>();
        ReaderPassagePanel *panel = sidePanel("psa", 23);
        QTest::mouseMove(window, QPoint(window->width() - 2, window->height() - 2)); // no hover in the picture
        drainEvents();
        ASSERT_NE(visible<ChapterGrid>("panel-chapter-grid-psa"), nullptr);
        saveScreenshot(window, QString("passage_panel-chapters-") + c.name);

        panel->showBooks();
        type(QString::fromUtf8(c.search));
        EXPECT_EQ(shownBooks(), c.found);
        saveScreenshot(window, QString("passage_panel-search-") + c.name);
    }

    ThemeApplier::apply(window, AppTheme::darkTheme());
    delete window->findChild<ReaderPassagePanel *>();
    sidePanel("psa", 23);
    QTest::mouseMove(window, QPoint(window->width() - 2, window->height() - 2));
    drainEvents();
    saveScreenshot(window, "passage_panel-chapters-ko-dark");
}

TEST_F(PassageTest, SheetOnAWindow450High)
{
    window->resize(400, 450);
    ModalOverlay *overlay = ReaderPassageSheet::open(window, "gen", 3, {}, &bible);
    drainEvents(10);
    ASSERT_NE(visible("reader-passage-sheet"), nullptr);
    saveScreenshot(window, "passage_sheet-450");
    QTest::keyClick(overlay, Qt::Key_Escape);
    drainEvents(10);
    ASSERT_NE(visible("panel-book-step"), nullptr);
    saveScreenshot(window, "passage_sheet-450-books");
}
