/*
 * Checks that ContentWidth shows content at full width up to 840 pixels and, on wider pages,
 * centres an 840 pixel box. It also checks that inside a scroll area, wrapped labels get their
 * full height. The fixture puts ContentWidth, holding a named content widget, in a margin-free
 * layout that fills the window. resizeTo changes only the width and keeps the height at 600.
 */
#include "app/widgets/content_width.h"
#include "tests/app/widgets/kit/kit_fixture.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace ostrel;
using namespace ostrel::test;

namespace {
class ContentWidthTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        content = new QWidget;
        content->setObjectName("page-content");
        auto *fill = new QVBoxLayout(window);
        // With zero margins, content coordinates equal window coordinates in the expectations
        // below.
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(new ContentWidth(content));
    }
    void resizeTo(int width)
    {
        window->resize(width, 600);
        // Layout runs on posted events, so geometry is read only after they are drained.
        drainEvents();
    }
    QWidget *content = nullptr;
};
} // namespace

TEST_F(ContentWidthTest, NarrowPagesShowTheContentUnchanged)
{
    resizeTo(800);
    EXPECT_EQ(content->size(), QSize(800, 600));
    EXPECT_EQ(content->mapTo(window, QPoint(0, 0)), QPoint(0, 0));
    resizeTo(840);
    EXPECT_EQ(content->size(), QSize(840, 600));
}

TEST_F(ContentWidthTest, WidePagesCentreAnEightFortyBox)
{
    resizeTo(1000);
    auto *box = find<QWidget>("content-width");
    ASSERT_NE(box, nullptr);
    // At a width of 1000, the spare 160 pixels split evenly, so the box starts at x 80.
    EXPECT_EQ(box->geometry(), QRect(80, 0, 840, 600));
    EXPECT_EQ(content->size(), QSize(840, 600));
    EXPECT_EQ(content->mapTo(window, QPoint(0, 0)), QPoint(80, 0));
    resizeTo(700); // and back again
    // Below 840, the box takes the whole width again.
    EXPECT_EQ(box->geometry(), QRect(0, 0, 700, 600));
}

// A scrolling page holds its content in the box: wrapping text gets the height its width needs,
// narrow or wide, and nothing is squeezed over what follows it.
TEST(ContentWidthInAScrollArea, WrappingTextGetsTheHeightItsWidthNeeds)
{
    QScrollArea area;
    area.setWidgetResizable(true);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    QList<QLabel *> paragraphs;
    for (int i = 0; i < 6; ++i) {
        auto *text = new QLabel(QString("Words that wrap onto several lines when the page is narrow. ").repeated(8));
        text->setWordWrap(true);
        QFont font = text->font();
        font.setPixelSize(28);
        text->setFont(font);
        column->addWidget(text);
        paragraphs << text;
    }
    area.setWidget(new ContentWidth(page));
    for (const int width : {400, 1200}) {
        SCOPED_TRACE(width);
        area.resize(width, 300);
        area.show();
        test::drainEvents();
        for (QLabel *text : std::as_const(paragraphs))
            EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        for (int i = 1; i < paragraphs.size(); ++i)
            EXPECT_GE(paragraphs[i]->y(), paragraphs[i - 1]->geometry().bottom());
    }
}
