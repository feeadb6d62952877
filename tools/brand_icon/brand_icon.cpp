// brand_icon: draws the app's icon, an open book under a star on the theme's navy, and writes
// it as a square PNG (assets/brand/icon_1024.png). The app only reads the PNG; run this again
// after changing the drawing:
//
//   build/tools/brand_icon assets/brand/icon_1024.png
//
// The square is drawn to its edges: the logo widget rounds the corners itself. Only shapes are
// drawn (no text), so no application object or display is needed.

#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr int kSize = 1024;

// The theme's colours: navy primary, warm paper, and the light blue of the dark theme.
const QColor kNavyTop(0x0B, 0x3D, 0x7A);
const QColor kNavy(0x06, 0x2E, 0x62);
const QColor kPaper(0xFD, 0xF8, 0xF0);
const QColor kPaperShade(0xF1, 0xE8, 0xD8);
const QColor kLightBlue(0x9F, 0xD6, 0xFB);
const QColor kLineBlue(0xC8, 0xD8, 0xEA);

// One page of the open book, the left one when `side` is -1 and the right one when it is 1.
QPainterPath page(int side)
{
    const double spine = kSize / 2.0 + side * 10;
    const double outer = kSize / 2.0 + side * 300;
    QPainterPath path;
    path.moveTo(spine, 388);
    path.cubicTo(spine + side * 90, 336, outer - side * 120, 318, outer, 352);
    path.lineTo(outer, 722);
    path.cubicTo(outer - side * 120, 690, spine + side * 90, 704, spine, 760);
    path.closeSubpath();
    return path;
}

// Lines of text on a page, following the page's curve.
void textLines(QPainter &painter, int side)
{
    QPen pen(kLineBlue, 14, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) {
        const double y = 440 + i * 66;
        const double near = kSize / 2.0 + side * 70;
        const double far = kSize / 2.0 + side * (i == 3 ? 170 : 236);
        QPainterPath line;
        line.moveTo(near, y + 4);
        line.quadTo((near + far) / 2, y - 22, far, y - 14);
        painter.drawPath(line);
    }
}

// A four-pointed star: light over the book.
QPainterPath star(QPointF centre, double radius)
{
    const double waist = radius * 0.24;
    QPainterPath path;
    path.moveTo(centre.x(), centre.y() - radius);
    path.quadTo(centre.x() + waist, centre.y() - waist, centre.x() + radius, centre.y());
    path.quadTo(centre.x() + waist, centre.y() + waist, centre.x(), centre.y() + radius);
    path.quadTo(centre.x() - waist, centre.y() + waist, centre.x() - radius, centre.y());
    path.quadTo(centre.x() - waist, centre.y() - waist, centre.x(), centre.y() - radius);
    path.closeSubpath();
    return path;
}

QImage drawIcon()
{
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient ground(0, 0, 0, kSize);
    ground.setColorAt(0, kNavyTop);
    ground.setColorAt(1, kNavy);
    painter.fillRect(image.rect(), ground);

    // The ribbon hangs from the spine, behind the pages.
    QPainterPath ribbon;
    ribbon.moveTo(486, 700);
    ribbon.lineTo(538, 700);
    ribbon.lineTo(538, 856);
    ribbon.lineTo(512, 828);
    ribbon.lineTo(486, 856);
    ribbon.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kLightBlue);
    painter.drawPath(ribbon);

    // A shade under each page gives the book its thickness.
    for (int side : {-1, 1}) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kPaperShade);
        painter.drawPath(page(side).translated(0, 22));
        painter.setBrush(kPaper);
        painter.drawPath(page(side));
        textLines(painter, side);
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(kLightBlue);
    painter.drawPath(star(QPointF(kSize / 2.0, 214), 92));
    painter.setBrush(kPaper);
    painter.drawEllipse(QPointF(kSize / 2.0, 214), 14, 14);
    painter.end();
    return image;
}

// The image's colours cut down to 256 by median cut, weighted by how many pixels use each.
// A palette PNG decodes in half the time of a true-colour one, and the splash decodes it at
// cold start; the icon's flat shapes lose nothing visible.
QList<QRgb> paletteOf(const QImage &image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ++counts[line[x] | 0xFF000000u];
    }
    struct Entry {
        std::array<int, 3> rgb;
        int count;
    };
    using Box = QList<Entry>;
    Box all;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        all.append({{qRed(it.key()), qGreen(it.key()), qBlue(it.key())}, it.value()});
    const auto spread = [](const Box &box, int &channel) {
        int best = -1;
        for (int c = 0; c < 3; ++c) {
            const auto [low, high] = std::minmax_element(box.cbegin(), box.cend(), [c](const Entry &a, const Entry &b) {
                return a.rgb[c] < b.rgb[c];
            });
            if (high->rgb[c] - low->rgb[c] > best) {
                best = high->rgb[c] - low->rgb[c];
                channel = c;
            }
        }
        return best;
    };
    QList<Box> boxes{all};
    while (boxes.size() < 256) {
        int widest = -1, channel = 0, bestSpread = 0;
        for (int i = 0; i < boxes.size(); ++i) {
            int c = 0;
            const int s = boxes[i].size() > 1 ? spread(boxes[i], c) : 0;
            if (s > bestSpread) {
                bestSpread = s;
                widest = i;
                channel = c;
            }
        }
        if (widest < 0)
            break;
        Box box = boxes.takeAt(widest);
        std::sort(box.begin(), box.end(), [channel](const Entry &a, const Entry &b) { return a.rgb[channel] < b.rgb[channel]; });
        qint64 total = 0;
        for (const Entry &e : box)
            total += e.count;
        qint64 seen = 0;
        qsizetype cut = 1;
        for (qsizetype i = 0; i + 1 < box.size(); ++i) {
            seen += box[i].count;
            cut = i + 1;
            if (seen * 2 >= total)
                break;
        }
        boxes.append(box.mid(0, cut));
        boxes.append(box.mid(cut));
    }
    QList<QRgb> palette;
    for (const Box &box : boxes) {
        qint64 sum[3] = {0, 0, 0}, total = 0;
        for (const Entry &e : box) {
            for (int c = 0; c < 3; ++c)
                sum[c] += qint64(e.rgb[c]) * e.count;
            total += e.count;
        }
        palette.append(qRgb(int(sum[0] / total), int(sum[1] / total), int(sum[2] / total)));
    }
    return palette;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: brand_icon <output.png>\n");
        return 2;
    }
    const QImage drawn = drawIcon().convertToFormat(QImage::Format_RGB32);
    const QImage icon = drawn.convertToFormat(QImage::Format_Indexed8, paletteOf(drawn), Qt::AvoidDither);
    if (!icon.save(QString::fromLocal8Bit(argv[1]), "PNG", 0)) {
        std::fprintf(stderr, "brand_icon: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
