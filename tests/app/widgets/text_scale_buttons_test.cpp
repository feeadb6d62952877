/*
 * Tests a down and an up text-size button bound to a profile service built over a temporary folder
 * and an in-memory asset source. They check the labels and fonts, and that each button is enabled
 * only while the active profile's font size is away from its bound. They also check that presses
 * change the size by 2 and that the new size is read back from disk. With no profile selected,
 * both buttons stay enabled and do nothing, and across themes and text scales each button stays a
 * tap target of at least 44.
 */
#include "app/models/text_scale.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/widgets/text_scale_buttons.h"
#include "tests/app/widgets/kit/kit_fixture.h"
#include "tests/support/memory_asset_source.h"

#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

using namespace ostrel;
using namespace ostrel::test;

namespace {
class TextScaleButtonsTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // Held by pointer so a test can destroy the service and open a second one on the same
        // folder.
        profiles = std::make_unique<ProfileService>(dir.path(), &bible);
        runTask(profiles->initialize());
    }
    void TearDown() override
    {
        // The base tear-down runs while the service still exists; the service is released after
        // it.
        KitTest::TearDown();
        profiles.reset();
    }
    void selectProfile()
    {
        const UserProfile made = runTask(profiles->createProfile("Anna")).profile;
        runTask(profiles->selectProfile(made.id));
    }
    TextScaleButtons *show()
    {
        auto *row = new QHBoxLayout(window);
        auto *buttons = new TextScaleButtons(profiles.get());
        row->addWidget(buttons, 0, Qt::AlignLeft | Qt::AlignTop);
        buttons->show();
        return buttons;
    }
    QToolButton *down() const { return find<QToolButton>("textScaleDown"); }
    QToolButton *up() const { return find<QToolButton>("textScaleUp"); }

    QTemporaryDir dir;
    MemoryAssetSource assets;
    BibleService bible{&assets};
    std::unique_ptr<ProfileService> profiles;
};
} // namespace

TEST_F(TextScaleButtonsTest, LabelsAndEnabledStatesFollowTheProfile)
{
    selectProfile();
    show();
    ASSERT_NE(down(), nullptr);
    ASSERT_NE(up(), nullptr);
    EXPECT_EQ(down()->text(), QString::fromUtf8("A\u2212"));
    EXPECT_EQ(down()->toolTip(), down()->text());
    EXPECT_EQ(up()->text(), "A+");
    EXPECT_EQ(up()->toolTip(), "A+");
    EXPECT_EQ(up()->font().weight(), QFont::ExtraBold);
    EXPECT_EQ(down()->font().weight(), QFont::ExtraBold);
    // The up label's size tracks the profile's font size: 18 × 0.75 here, and 24 × 0.75 after the
    // text scale for 24.
    EXPECT_DOUBLE_EQ(up()->font().pointSizeF(), 18 * 0.75);

    struct Case {
        double size;
        bool downEnabled;
        bool upEnabled;
    };
    // The bounds are 14 and 28. A size 0.05 inside a bound already counts as at it, so 14.05
    // disables down and 27.95 disables up.
    const Case cases[] = {{14, false, true}, {28, true, false}, {18, true, true},
                          {14.05, false, true}, {27.95, true, false}, {19, true, true}};
    for (const Case &c : cases) {
        runTask(profiles->updateFontSize(c.size)); // the buttons follow the notification
        EXPECT_EQ(down()->isEnabled(), c.downEnabled) << c.size;
        EXPECT_EQ(up()->isEnabled(), c.upEnabled) << c.size;
    }
}

TEST_F(TextScaleButtonsTest, PressesStepAndStoreTheSize)
{
    selectProfile();
    show();
    QTest::mouseClick(up(), Qt::LeftButton);
    drainEvents(50);
    // One press up goes from 18 to 20, and two presses down then give 16.
    EXPECT_DOUBLE_EQ(profiles->activeData()->fontSize, 20);
    QTest::mouseClick(down(), Qt::LeftButton);
    QTest::mouseClick(down(), Qt::LeftButton);
    drainEvents(50);
    EXPECT_DOUBLE_EQ(profiles->activeData()->fontSize, 16);

    // What a fresh start of the service reads back.
    profiles.reset();
    ProfileService again(dir.path(), &bible);
    runTask(again.initialize());
    ASSERT_NE(again.activeData(), nullptr);
    EXPECT_DOUBLE_EQ(again.activeData()->fontSize, 16);
}

TEST_F(TextScaleButtonsTest, WithoutProfileBothAreEnabledAndDoNothing)
{
    show();
    EXPECT_TRUE(down()->isEnabled());
    EXPECT_TRUE(up()->isEnabled());
    QTest::mouseClick(up(), Qt::LeftButton);
    drainEvents(50);
    // With no active profile, the press leaves no profile data.
    EXPECT_EQ(profiles->activeData(), nullptr);
}

TEST_F(TextScaleButtonsTest, UpLabelFollowsTheTextScaleAndKeepsItsSizeAcrossThemes)
{
    selectProfile();
    show();
    ThemeApplier::apply(window, AppTheme::lightTheme(), textScaleFor(24));
    EXPECT_DOUBLE_EQ(up()->font().pointSizeF(), 24 * 0.75);
    // The down label keeps the application font, whose size is 14 scaled by the text scale, while
    // the up label follows the chosen size directly.
    EXPECT_DOUBLE_EQ(down()->font().pointSizeF(), 14 * textScaleFor(24) * 0.75) << "the application font's size";
    ThemeApplier::apply(window, AppTheme::darkTheme(), textScaleFor(24));
    EXPECT_DOUBLE_EQ(up()->font().pointSizeF(), 24 * 0.75);
    EXPECT_EQ(up()->font().weight(), QFont::ExtraBold);
}

TEST_F(TextScaleButtonsTest, EachButtonIsAFullTapTarget)
{
    selectProfile();
    show();
    // Checks the smallest, the starting and the largest size.
    for (double size : {14.0, 18.0, 28.0}) {
        ThemeApplier::apply(window, AppTheme::lightTheme(), textScaleFor(size));
        drainEvents();
        for (QToolButton *button : {down(), up()}) {
            SCOPED_TRACE(button->objectName().toStdString() + " at " + std::to_string(size));
            EXPECT_GE(button->width(), 44);
            EXPECT_GE(button->height(), 44);
        }
    }
}
