/*
 * Paints stored ink from one cached image covering the visible part plus 512 pixels above and
 * below. The image is rebuilt only when it is invalidated or when a paint needs area outside it.
 * Live strokes are drawn fresh over it on every paint. The image is put together from per-stroke
 * sprites kept by a content hash. Each rebuild fills a new hash, so sprites of erased or undone
 * strokes drop out. storedChanged() invalidates the image, and the live hooks request repaints of
 * small rectangles only.
 */
#include "app/widgets/note/note_ink_layer.h"

#include "app/widgets/note/note_ink_paint.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtGlobal>

#include <algorithm>

namespace ostrel {

namespace {

// Antialiasing reaches about a pixel past the pen.
constexpr double kAntialiasMargin = 2;
// How far past the visible part the stored ink is painted ahead, for short scrolls.
constexpr int kStoredAhead = 512;
// Pictures of single strokes are kept up to these sizes (device pixels); a larger stroke is
// drawn afresh whenever the visible part is put together.
constexpr qint64 kSpritePixels = 1 << 20;
// The per-stroke cap is 1,048,576 device pixels and the cap for all sprites is 16,777,216. At
// pixel ratio 2, a 512 x 512 stroke box is 1024 x 1024 device pixels, exactly at the per-stroke
// cap.
constexpr qint64 kAllSpritePixels = 16 << 20;

// The pixels a stroke through `points` may touch; an empty rectangle without points.
QRect boundsOf(const QList<QPointF> &points, double width)
{
    // An empty rectangle intersects nothing, so a stroke without points is never drawn.
    if (points.isEmpty())
        return {};
    double left = points.first().x();
    double right = left;
    double top = points.first().y();
    double bottom = top;
    for (const QPointF &p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    // The reach is half the pen width plus the antialias margin. Width 16 through (10,10) and
    // (30,20) gives reach 10 and the box (0,0)-(40,30); toAlignedRect rounds any fractions
    // outward.
    const double reach = width / 2 + kAntialiasMargin;
    return QRectF(QPointF(left - reach, top - reach), QPointF(right + reach, bottom + reach)).toAlignedRect();
}

QPainterPath pathThrough(const QList<QPointF> &points)
{
    // This needs at least one point; every caller passes strokes of two or more.
    QPainterPath path(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    return path;
}

// A live stroke's points on a page `pageWidth` wide: live points are in page space.
QList<QPointF> livePixels(const LiveStroke &stroke, double pageWidth)
{
    QList<QPointF> points;
    points.reserve(stroke.points.size());
    // Both axes scale by the page width, because page space measures y in page widths too. On a
    // page 400 wide, (0.5, 2.0) becomes (200, 800).
    for (const InkPoint &p : stroke.points)
        points.append(QPointF(p.x * pageWidth, p.y * pageWidth));
    return points;
}

quint64 strokeKey(const InkStroke &stroke, bool legacyPad)
{
    // The key covers the colour, the width, the legacy flag and every point, so identical strokes
    // share a key. Brightness is not part of it: renderStored clears the cache when brightness
    // changes.
    size_t seed = qHashMulti(0, stroke.colorValue, stroke.width, legacyPad);
    for (const InkPoint &p : stroke.points)
        seed = qHashMulti(seed, p.x, p.y);
    return seed;
}

} // namespace

NoteInkLayer::NoteInkLayer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("note-ink"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NoteInkLayer::setSources(const Handwriting *ink, const QList<LiveStroke> *live)
{
    m_ink = ink;
    m_live = live;
    // New sources may hold other strokes, so the cached image is dropped.
    storedChanged();
}

void NoteInkLayer::setBrightness(Brightness brightness)
{
    if (brightness == m_brightness)
        return;
    m_brightness = brightness;
    // renderStored then also clears the sprites, since the display colours depend on the
    // brightness.
    storedChanged();
}

void NoteInkLayer::storedChanged()
{
    m_storedValid = false;
    update();
}

void NoteInkLayer::liveExtended(const LiveStroke &stroke, const InkPoint &previous, const InkPoint &point)
{
    const double w = Handwriting::pageWidth;
    // Only the new segment's box is repainted, widened by the pen reach. With width 4 the reach is
    // 4, so the segment's box grows by 4 on each side.
    const double reach = stroke.width / 2 + kAntialiasMargin;
    const QRectF piece = QRectF(QPointF(previous.x * w, previous.y * w), QPointF(point.x * w, point.y * w))
                             .normalized()
                             .adjusted(-reach, -reach, reach, reach);
    update(piece.toAlignedRect());
}

void NoteInkLayer::liveEnded(const LiveStroke &stroke)
{
    // The whole stroke's box is repainted, so the live drawing is wiped. If the page stores the
    // stroke, storedChanged() repaints it from the stored ink.
    update(boundsOf(livePixels(stroke, Handwriting::pageWidth), stroke.width));
}

void NoteInkLayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The cached image no longer matches the layer's size; the next paint rebuilds it.
    m_storedValid = false;
}

void NoteInkLayer::paintEvent(QPaintEvent *event)
{
    const QRect needed = event->rect();
    // A paint inside a valid cached area reuses it, so short scrolls cost no rebuild. A visible
    // part at y 1000..1600 is cached over 488..2112, clipped to the layer.
    if (!m_storedValid || !m_storedArea.contains(needed)) {
        const QRect visible = visibleRegion().boundingRect().united(needed);
        renderStored(visible.adjusted(0, -kStoredAhead, 0, kStoredAhead).intersected(rect()));
    }
    QPainter painter(this);
    // The image is null when the cached area was empty.
    if (!m_stored.isNull())
        painter.drawImage(m_storedArea.topLeft(), m_stored);
    if (!m_live)
        return;
    const double w = Handwriting::pageWidth;
    painter.setRenderHint(QPainter::Antialiasing);
    // Live strokes are redrawn whole on every paint, above the stored ink, in their current order.
    for (const LiveStroke &stroke : *m_live)
        paintStroke(painter, livePixels(stroke, w), stroke.colorValue, stroke.width);
}

void NoteInkLayer::renderStored(const QRect &area)
{
    m_storedArea = area;
    // The area counts as valid even when empty or without ink, so the paint that follows does not
    // rebuild again.
    m_storedValid = true;
    if (area.isEmpty()) {
        m_stored = QImage();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // The image is sized in device pixels and tagged with the ratio, so it lays down at logical
    // size.
    m_stored = QImage(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    m_stored.setDevicePixelRatio(ratio);
    m_stored.fill(Qt::transparent);
    if (!m_ink)
        return;
    const double w = Handwriting::pageWidth;
    if (m_brightness != m_spriteBrightness) {
        m_sprites.clear();
        m_spriteBrightness = m_brightness;
    }
    QPainter painter(&m_stored);
    painter.setRenderHint(QPainter::Antialiasing);
    // Strokes are drawn in layer coordinates; this translation puts the area's top-left at the
    // image's origin.
    painter.translate(-area.topLeft());
    // Only the sprites used in this rebuild go into the new hash, which replaces m_sprites at the
    // end.
    QHash<quint64, Sprite> kept;
    qint64 keptPixels = 0;
    const bool legacyPad = m_ink->isLegacyPad();
    for (const InkStroke &stroke : m_ink->strokes) {
        // A stroke with fewer than two points is skipped entirely: it is neither drawn nor given a
        // sprite.
        if (stroke.points.size() < 2)
            continue;
        const quint64 key = strokeKey(stroke, legacyPad);
        // Looking in the new hash first lets duplicate strokes share one sprite, counted once. A
        // sprite taken from the old cache is kept and counted even when it goes past the total
        // cap.
        auto found = kept.constFind(key);
        if (found == kept.cend()) {
            if (const auto old = m_sprites.constFind(key); old != m_sprites.cend()) {
                found = kept.insert(key, *old);
                keptPixels += old->pixels;
            }
        }
        if (found != kept.cend()) {
            // A cached sprite is laid down only where its rectangle meets the area. It stays
            // cached even when out of view.
            if (QRect(found->topLeft, found->image.deviceIndependentSize().toSize()).intersects(area)) {
                painter.setOpacity(found->opacity);
                painter.drawImage(found->topLeft, found->image);
            }
            continue;
        }
        QList<QPointF> points;
        points.reserve(stroke.points.size());
        for (const InkPoint &p : stroke.points)
            points.append(inkPixelOffset(*m_ink, p, w));
        const QRect bounds = boundsOf(points, stroke.width);
        // A stroke outside the area that has no sprite yet is neither drawn nor cached here.
        if (!bounds.intersects(area))
            continue; // drawn when it comes into view
        // The cost is counted in device pixels. A 300 x 200 box at ratio 2 is 600 x 400 = 240,000
        // pixels.
        const qint64 pixels = qint64(bounds.width() * ratio) * qint64(bounds.height() * ratio);
        // A stroke over either cap is drawn directly each time.
        if (pixels <= kSpritePixels && keptPixels + pixels <= kAllSpritePixels) {
            if (std::optional<Sprite> sprite = makeSprite(points, bounds, stroke.colorValue, stroke.width)) {
                keptPixels += sprite->pixels;
                painter.setOpacity(sprite->opacity);
                painter.drawImage(sprite->topLeft, sprite->image);
                kept.insert(key, std::move(*sprite));
                continue;
            }
        }
        // A sprite drawn earlier may have lowered the opacity; a direct stroke carries its alpha
        // in its own pen colour.
        painter.setOpacity(1);
        paintStroke(painter, points, stroke.colorValue, stroke.width);
    }
    m_sprites = std::move(kept);
}

// Drawn opaque and laid down at the colour's own alpha: a translucent stroke still covers
// its crossings once, and opaque stroking is several times cheaper than translucent.
std::optional<NoteInkLayer::Sprite> NoteInkLayer::makeSprite(const QList<QPointF> &points, const QRect &bounds,
                                                             qint64 colorValue, double width) const
{
    // An empty box yields no sprite, and the caller then draws the stroke directly.
    if (bounds.isEmpty())
        return std::nullopt;
    const qreal ratio = devicePixelRatioF();
    Sprite sprite;
    sprite.image = QImage(bounds.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    sprite.image.setDevicePixelRatio(ratio);
    sprite.image.fill(Qt::transparent);
    sprite.topLeft = bounds.topLeft();
    // The cost is taken from the image's real size, which may differ by rounding from bounds times
    // ratio.
    sprite.pixels = qint64(sprite.image.width()) * sprite.image.height();
    const QColor color = noteInkColor(colorValue, m_brightness);
    sprite.opacity = color.alphaF();
    QPainter painter(&sprite.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-bounds.topLeft());
    QColor opaque = color;
    opaque.setAlpha(255);
    painter.strokePath(pathThrough(points), QPen(opaque, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    return sprite;
}

void NoteInkLayer::paintStroke(QPainter &painter, const QList<QPointF> &points, qint64 colorValue, double width) const
{
    // Fewer than two points draw nothing, so a live tap shows no dot.
    if (points.size() < 2)
        return;
    // One path, stroked once: where a translucent stroke crosses itself it is covered once.
    painter.strokePath(pathThrough(points), QPen(noteInkColor(colorValue, m_brightness), width, Qt::SolidLine,
                                                 Qt::RoundCap, Qt::RoundJoin));
}

} // namespace ostrel
