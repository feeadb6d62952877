/*
 * Tests the kit's chips and icon helpers. A ChoiceChip stays selected when pressed again, and a
 * FilterChip toggles with a check mark icon. Icons are drawn from the icon font by name or by code
 * point, and palette icons follow the applied theme. The fixture lays chips out in a row on the
 * window, and each chip is found by its object name.
 */
#include "app/widgets/kit/chips.h"
#include "app/widgets/kit/icons.h"
#include "tests/app/widgets/kit/kit_fixture.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>

using namespace ostrel;
using namespace ostrel::test;

namespace {
class ChipsTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        row = new QHBoxLayout(window);
    }
    template <class C>
    C *add(const QString &label, const QString &key)
    {
        // Each chip type takes a label, an object name key and a parent.
        auto *chip = new C(label, key, window);
        row->addWidget(chip);
        chip->show();
        return chip;
    }
    QHBoxLayout *row = nullptr;
};

// Counts pixels with any alpha at all, that is, the drawn part of an icon.
int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}
} // namespace

TEST_F(ChipsTest, ChoiceChipsSelectAndStaySelected)
{
    QButtonGroup group;
    auto *hlv = add<ChoiceChip>("HLV", "translation-base-hlv");
    auto *web = add<ChoiceChip>("WEB", "translation-base-web");
    group.addButton(hlv);
    group.addButton(web);
    hlv->setSelected(true);
    QSignalSpy clicks(web, &QPushButton::clicked);

    // find looks the chip up by its key, which confirms the key becomes its object name.
    QTest::mouseClick(find<ChoiceChip>("translation-base-web"), Qt::LeftButton);
    EXPECT_TRUE(web->isSelected());
    EXPECT_FALSE(hlv->isSelected());
    QTest::mouseClick(web, Qt::LeftButton);
    EXPECT_TRUE(web->isSelected()) << "pressing the chosen chip keeps it";
    // Both clicks emit clicked, including the one that left the selection unchanged.
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(web->focusPolicy(), Qt::TabFocus) << "a click leaves the focus where it is";

    auto *alone = add<ChoiceChip>("BSB", "translation-base-bsb");
    QTest::mouseClick(alone, Qt::LeftButton);
    QTest::mouseClick(alone, Qt::LeftButton);
    EXPECT_TRUE(alone->isSelected()) << "also without a group";
}

TEST_F(ChipsTest, FilterChipsToggleAndShowACheckMark)
{
    auto *kjv = add<FilterChip>("KJV", "translation-chip-kjv");
    QSignalSpy toggled(kjv, &QPushButton::toggled);
    // An unselected chip has no icon; selecting adds the check mark and deselecting removes it.
    EXPECT_TRUE(kjv->icon().isNull());
    QTest::mouseClick(kjv, Qt::LeftButton);
    EXPECT_TRUE(kjv->isSelected());
    EXPECT_FALSE(kjv->icon().isNull());
    QTest::mouseClick(kjv, Qt::LeftButton);
    EXPECT_FALSE(kjv->isSelected());
    EXPECT_TRUE(kjv->icon().isNull());
    EXPECT_EQ(toggled.count(), 2);
    kjv->setObjectName("translation-chip-web");
    // Renaming the object is enough for find, which matches the current object name.
    EXPECT_EQ(find<FilterChip>("translation-chip-web"), kjv);
}

TEST_F(ChipsTest, IconsComeFromTheIconFontByNameOrCodePoint)
{
    EXPECT_TRUE(hasMaterialIcon("menu"));
    EXPECT_TRUE(hasMaterialIcon("bookmark_border"));
    EXPECT_FALSE(hasMaterialIcon("no_such_icon_name"));
    EXPECT_FALSE(hasMaterialIcon(""));

    const QImage byName = materialIcon("menu", Qt::red).pixmap(24, 24).toImage();
    const QImage byCode = materialIcon(char32_t(0xe5d2), QPalette::WindowText).pixmap(24, 24).toImage();
    // More than 20 drawn pixels means a glyph was drawn; fewer than all 576 means it is not a
    // filled square.
    EXPECT_GT(opaquePixels(byName), 20);
    // Equal counts are taken to mean the same glyph was drawn both by name and by code point.
    EXPECT_EQ(opaquePixels(byName), opaquePixels(byCode)) << "the same glyph";
    EXPECT_LT(opaquePixels(byName), 24 * 24);

    QLabel *label = makeIconLabel("close", 24, window);
    EXPECT_EQ(label->font().family(), kMaterialIconsFamily);
    EXPECT_EQ(label->size(), QSize(24, 24));
}

TEST_F(ChipsTest, PaletteIconsFollowTheTheme)
{
    const QIcon icon = materialIcon("menu", QPalette::WindowText);
    // Finds the darkest fully opaque pixel as a grey value from 0 (black) to 255 (white), so
    // antialiased edges do not count.
    const auto darkest = [&icon] {
        const QImage image = icon.pixmap(24, 24).toImage();
        int best = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255)
                    best = qMin(best, qGray(image.pixel(x, y)));
        return best;
    };
    EXPECT_LT(darkest(), 80) << "navy text colour on light";
    // The same QIcon renders light afterwards, so its colour is taken from the palette each time
    // it is drawn.
    ThemeApplier::apply(window, AppTheme::darkTheme());
    EXPECT_GT(darkest(), 200) << "light text colour on dark";
}
