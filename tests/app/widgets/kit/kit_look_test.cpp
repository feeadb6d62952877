// What the kit looks like where a person would notice: tap targets and the edges of
// sheets and dialogs over the dimmed page.

#include "app/theme/theme_roles.h"
#include "app/widgets/kit/alert_dialog.h"
#include "app/widgets/kit/chips.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/kit/overlay_host.h"
#include "tests/app/widgets/kit/kit_fixture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Relative luminance from 0 for black to 1 for white. Each channel in 0..1 is made linear: at or
// below 0.03928 it is divided by 12.92, above that it is shifted, scaled and raised to 2.4. The
// three weights sum to 1, with green counting most.
double luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The ratio of (lighter + 0.05) to (darker + 0.05), so the order of the arguments does not matter.
// It runs from 1 for equal colours to 21 for white on black (1.05 / 0.05).
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class KitLookTest : public KitTest {};

} // namespace

TEST_F(KitLookTest, EveryTapTargetIsAtLeast44High)
{
    // Widgets created below without a parent are reparented to the window when a layout adds them.
    auto *column = new QVBoxLayout(window);
    auto *row = new QHBoxLayout;
    column->addLayout(row);
    auto *text = new QPushButton("Cancel");
    auto *filled = new QPushButton("Save");
    setThemeRole(filled, ThemeRole::filledButton);
    auto *outlined = new QPushButton("Share");
    setThemeRole(outlined, ThemeRole::outlinedButton);
    auto *icon = new QToolButton;
    icon->setIcon(materialIcon("menu"));
    icon->setIconSize(QSize(24, 24));
    auto *label = new QToolButton;
    label->setText("A+");
    auto *choice = new ChoiceChip("HLV", "choice");
    auto *filter = new FilterChip("KJV", "filter");
    for (QWidget *w : std::initializer_list<QWidget *>{text, filled, outlined, icon, label, choice, filter})
        row->addWidget(w);
    auto *field = new QLineEdit;
    auto *slider = new QSlider(Qt::Horizontal);
    column->addWidget(field);
    column->addWidget(slider);
    // The stretch takes the spare height of the 600-pixel window, so the heights checked below are
    // the widgets' own and not a share of leftover space.
    column->addStretch(1);
    drainEvents();

    // The theme is applied before measuring and the check repeats in light and dark, because each
    // theme restyles the widgets.
    for (const ThemeData &theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
        ThemeApplier::apply(window, theme);
        drainEvents();
        for (QWidget *w : std::initializer_list<QWidget *>{text, filled, outlined, icon, label, choice, filter, field,
                                                           slider}) {
            // The class name in the trace tells which widget fell short.
            SCOPED_TRACE(w->metaObject()->className());
            EXPECT_GE(w->height(), 44);
        }
        // Icon-only and short-label tool buttons must also be at least 44 wide, not only 44 high.
        EXPECT_GE(icon->width(), 44);
        EXPECT_GE(label->width(), 44);
        // A fresh menu for each theme, parented to the window; adjustSize lays out its item so
        // actionGeometry has a size without the menu being shown.
        QMenu menu(window);
        QAction *item = menu.addAction("Copy verse");
        menu.adjustSize();
        EXPECT_GE(menu.actionGeometry(item).height(), 44) << "menu item";
    }

    // A chip is drawn 32 high; a press just above the drawn chip still reaches it.
    QTest::mouseClick(filter, Qt::LeftButton, {}, QPoint(filter->width() / 2, 2));
    // The click at y = 2 lands above the drawn chip, yet it still selects the chip.
    EXPECT_TRUE(filter->isSelected());
    // The grab comes after the loop, so the dark theme is the one in effect; that is why both
    // checks use the dark chip colour.
    const QImage chip = filter->grab().toImage();
    // The point x = 3 at mid-height lies inside the drawn chip, so it shows the selected
    // background.
    EXPECT_EQ(chip.pixelColor(3, filter->height() / 2), argbColor(AppTheme::darkTheme().chip.selectedBackground));
    EXPECT_NE(chip.pixelColor(filter->width() / 2, 2), argbColor(AppTheme::darkTheme().chip.selectedBackground))
        << "the margin is not drawn";
}

// In the dark theme a sheet and a dialog keep their surface colours and get an edge that
// stands 3:1 against the dimmed page; in the light theme the surfaces stand out themselves.
TEST_F(KitLookTest, OverlaysStandOutFromTheDimmedPage)
{
    // A 720-pixel-wide window leaves page visible to the left of each panel, where the sample at
    // panel.left() - 10 is taken.
    window->resize(720, 720);
    OverlayHost *host = OverlayHost::of(window);
    for (const ThemeData &theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
        SCOPED_TRACE(int(theme.brightness));
        ThemeApplier::apply(window, theme);
        // Grabbed before any overlay opens, so this pixel is the plain page background.
        const QColor dimmed = window->grab().toImage().pixelColor(10, 10); // no overlay yet
        EXPECT_EQ(dimmed, argbColor(theme.pageBackground));

        struct Case {
            const char *name;
            std::function<ModalOverlay *()> open;
            qint64 surface;
        };
        const Case cases[] = {
            {"sheet",
             [host] {
                 auto *body = new QLabel("Highlight color");
                 body->setMinimumHeight(120);
                 return host->openSheet(body);
             },
             theme.modal.sheetBackground},
            {"dialog",
             [host] {
                 auto *dialog = new AlertDialog("Delete this note?", "The note and its drawings are removed.");
                 dialog->addAnswer("Cancel", "confirm-no", false);
                 return host->openDialog(dialog);
             },
             theme.modal.dialogBackground},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            ModalOverlay *overlay = c.open();
            // Drains so the overlay is laid out before its panel geometry is read.
            drainEvents();
            const QImage shot = window->grab().toImage();
            const QRect panel = overlay->panel()->geometry();
            // Three samples on the panel's middle row: 10 pixels left of the panel (page under the
            // barrier), the panel's first column (its edge), and 8 pixels in (its fill).
            const QColor page = shot.pixelColor(panel.left() - 10, panel.center().y());
            const QColor edge = shot.pixelColor(panel.left(), panel.center().y());
            const QColor fill = shot.pixelColor(panel.left() + 8, panel.center().y());
            EXPECT_EQ(fill, argbColor(c.surface)) << "the theme's surface colour stays";
            // Either an edge line or the fill alone may provide the 3:1 contrast, so the larger of
            // the two is checked.
            const double standOut = std::max(contrast(edge, page), contrast(fill, page));
            EXPECT_GE(standOut, 3.0);
            overlay->dismiss();
            // Deferred deletes are flushed so the next case starts with no overlay left open.
            flushDeletes();
        }
    }
}
