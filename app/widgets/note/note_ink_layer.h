#pragma once

// Paints a note page's ink over its text: the stored strokes in order, then the strokes being
// drawn now. Each stroke with at least two points is one antialiased path with round caps and
// joins in its display colour (noteInkPaint); a translucent stroke that crosses itself is
// covered once. Each stored stroke is drawn once into a picture of its own, kept while the
// brightness stays (ink has one page width in every view); the picture of the visible part is put together from
// those, so erasing or undoing redraws no stroke, and a point added to a live stroke
// repaints only the piece of page it touches.
//
// It never takes a pointer: events pass to the text below.

#include "app/models/handwriting.h"
#include "app/widget_tree/brightness.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QWidget>

#include <optional>

namespace ostrel {

// Which pointer draws a live stroke: its device and, for touch, its touch point.
struct PointerId {
    const void *device = nullptr;
    int point = 0;
    bool operator==(const PointerId &) const = default;
};

// A stroke being drawn by one pointer; its points are in page space.
struct LiveStroke {
    PointerId pointerId;
    qint64 colorValue = 0;
    double width = 0;
    QString pointer; // "stylus" or "finger"
    QList<InkPoint> points;
};

class NoteInkLayer : public QWidget {
    Q_OBJECT
public:
    explicit NoteInkLayer(QWidget *parent = nullptr);

    // What to paint; the layer keeps pointers and reads them when it paints. The page owns both.
    void setSources(const Handwriting *ink, const QList<LiveStroke> *live);
    void setBrightness(Brightness brightness);

    // The stored ink changed (or the layer's size): repaint all of it.
    void storedChanged();
    // A live stroke got `point` after `previous`: repaint the piece of page they touch.
    void liveExtended(const LiveStroke &stroke, const InkPoint &previous, const InkPoint &point);
    // A live stroke ended or was dropped: repaint where it was.
    void liveEnded(const LiveStroke &stroke);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // One stored stroke drawn opaque, to be laid down at its own opacity.
    struct Sprite {
        QImage image;
        QPoint topLeft;
        double opacity = 1;
        qint64 pixels = 0;
    };

    void paintStroke(QPainter &painter, const QList<QPointF> &points, qint64 colorValue, double width) const;
    void renderStored(const QRect &area);
    std::optional<Sprite> makeSprite(const QList<QPointF> &points, const QRect &bounds, qint64 colorValue,
                                     double width) const;

    const Handwriting *m_ink = nullptr;
    const QList<LiveStroke> *m_live = nullptr;
    Brightness m_brightness = Brightness::light;
    QImage m_stored;       // the stored strokes over m_storedArea
    QRect m_storedArea;
    bool m_storedValid = false;
    QHash<quint64, Sprite> m_sprites; // by the stroke's content
    Brightness m_spriteBrightness = Brightness::light;
};

} // namespace ostrel
