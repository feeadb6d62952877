#pragma once

// A text style: what the theme and the Bible text styles hand to widgets.

#include <QColor>
#include <QFont>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace ostrel {

// An opaque or translucent colour as a 32-bit ARGB value.
inline QColor argbColor(qint64 argb)
{
    return QColor::fromRgba(static_cast<QRgb>(argb & 0xFFFFFFFF));
}

struct TextStyle {
    QString family = QStringLiteral("Roboto");
    double size = 14;                    // logical pixels
    int weight = 400;                    // 100-900
    bool italic = false;
    qint64 color = 0xFF16213A;           // ARGB
    std::optional<double> height;        // line height as a factor of the size; none = the font's own
    std::optional<double> letterSpacing; // logical pixels; none = the font's own

    // The font at `scale` times the size. Fractional sizes survive: the size goes in as
    // points (px * 72 / 96), since setPixelSize takes whole numbers only. Character and
    // block formats for text views come from text_format_bridge.h.
    QFont font(double scale = 1.0) const;
    QColor qcolor() const { return argbColor(color); }
    // The height of one line in logical pixels: size x height factor when the style has one,
    // else the font's own line spacing.
    double lineHeight(double scale = 1.0) const;

    TextStyle copyWith(std::optional<double> size = {}, std::optional<int> weight = {},
                       std::optional<qint64> color = {}) const;

    bool operator==(const TextStyle &) const = default;
};

// A "Roboto" style of the given size, weight, colour and optional line height.
TextStyle makeTextStyle(double size, int weight, qint64 color, std::optional<double> height = {});

} // namespace ostrel
