#include "app/widgets/content_width.h"
#include "tests/app/widgets/kit/kit_fixture.h"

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
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(new ContentWidth(content));
    }
    void resizeTo(int width)
    {
        window->resize(width, 600);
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
    EXPECT_EQ(box->geometry(), QRect(80, 0, 840, 600));
    EXPECT_EQ(content->size(), QSize(840, 600));
    EXPECT_EQ(content->mapTo(window, QPoint(0, 0)), QPoint(80, 0));
    resizeTo(700); // and back again
    EXPECT_EQ(box->geometry(), QRect(0, 0, 700, 600));
}
