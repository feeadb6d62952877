/*
 * Measures a sample string once per distinct font key, so each font's engine is built and shaped
 * before any real text needs it.
 */
#include "app/theme/font_engines.h"

#include <QFontMetricsF>
#include <QSet>

namespace ostrel {

void loadFontEngines(const QList<QFont> &fonts)
{
    QSet<QString> loaded;
    for (const QFont &font : fonts) {
        if (loaded.contains(font.key()))
            continue;
        loaded.insert(font.key());
        const QFontMetricsF metrics(font);
        metrics.horizontalAdvance(QStringLiteral("Genesis 1234567890"));
    }
}

} // namespace ostrel
