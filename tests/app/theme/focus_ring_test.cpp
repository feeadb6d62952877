// The focus ring stands out: at least 3 : 1 against every surface a control stands on, and on a
// control filled with the primary colour, in both themes.

#include "app/theme/app_theme.h"
#include "app/theme/focus_ring.h"
#include "app/theme/theme_applier.h"

#include <gtest/gtest.h>

using namespace ostrel;

TEST(FocusRing, StandsOutAgainstTheSurfacesItIsDrawnOn)
{
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_DOUBLE_EQ(contrastRatio(QColor("#777777"), QColor("#777777")), 1.0);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const ThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        const ColorSchemeData &c = theme.colors;
        const QColor ring = focusRingColor(theme);
        for (const qint64 surface : {c.surface, c.surfaceContainerHighest, c.secondaryContainer, c.primaryContainer}) {
            SCOPED_TRACE(argbColor(surface).name().toStdString());
            EXPECT_GE(contrastRatio(ring, argbColor(surface)), 3.0);
        }
        EXPECT_GE(contrastRatio(focusRingOnPrimary(theme), argbColor(c.primary)), 3.0);
        // Apart from the hover shade: another colour, not a wash of the ink.
        EXPECT_NE(ring, argbColor(c.onSurface));
    }
}
