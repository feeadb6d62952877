#include "app/screens/notes/note_ink_png.h"

#include "app/models/handwriting.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QList>

#include <cmath>

namespace ostrel {

namespace {

constexpr double kMinHeight = 120;
constexpr double kBottomSpace = 24;
constexpr double kRightSpace = 24;
// Light compression: a note's ink is a sparse picture, and the strongest setting costs more
// time than it saves bytes.
constexpr int kPngQuality = 80;

double yScale(const Handwriting &ink)
{
    return ink.isLegacyPad() ? Handwriting::legacyPadHeight : kInkPngWidth;
}

// The stored colour; alpha 0 counts as opaque, as on the page.
QColor strokeColor(qint64 value)
{
    const qint64 alpha = (value >> 24) & 0xFF;
    return QColor::fromRgba(static_cast<QRgb>(alpha == 0 ? (value | 0xFF000000) : value));
}

} // namespace

double noteInkPngHeight(const Handwriting &ink)
{
    const double scale = yScale(ink);
    double height = kMinHeight;
    for (const InkStroke &stroke : ink.strokes) {
        for (const InkPoint &point : stroke.points)
            height = std::max(height, point.y * scale + kBottomSpace);
    }
    return height;
}

double noteInkPngWidth(const Handwriting &ink)
{
    double width = kInkPngWidth;
    for (const InkStroke &stroke : ink.strokes) {
        for (const InkPoint &point : stroke.points) {
            if (point.x > 1)
                width = std::max(width, point.x * kInkPngWidth + kRightSpace);
        }
    }
    return width;
}

QByteArray noteInkPng(const Handwriting &ink)
{
    const int height = int(std::ceil(noteInkPngHeight(ink)));
    QImage image(int(std::ceil(noteInkPngWidth(ink))), height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const double scale = yScale(ink);
        for (const InkStroke &stroke : ink.strokes) {
            if (stroke.points.isEmpty())
                continue;
            // One polyline from the first point through the others: the same path as a path
            // object, drawn without building one.
            QList<QPointF> line;
            line.reserve(stroke.points.size());
            for (const InkPoint &point : stroke.points)
                line.append(QPointF(point.x * kInkPngWidth, point.y * scale));
            painter.setPen(QPen(strokeColor(stroke.colorValue), stroke.width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
            if (line.size() == 1)
                continue; // a path of one point draws nothing
            painter.drawPolyline(line.constData(), int(line.size()));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG", kPngQuality))
        return {};
    return bytes;
}

} // namespace ostrel
