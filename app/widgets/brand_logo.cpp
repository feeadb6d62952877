#include "app/widgets/brand_logo.h"

#include "app/core/asset_source.h"
#include "app/core/debug_log.h"

#include <QDir>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <vector>
#include <optional>

namespace ostrel {

namespace {

// The decoded asset; read on first use. A failed read is remembered too, so that a missing
// file costs one attempt and one log line per process.
const QImage &sourceImage()
{
    static std::optional<QImage> image;
    if (!image) {
        QImageReader reader(QDir(FileAssetSource::defaultRoot()).filePath(BrandLogo::kAssetPath), "png");
        image = reader.read();
        if (image->isNull())
            debugLog(QStringLiteral("Brand logo unavailable: ") + reader.errorString());
    }
    return *image;
}

QString cacheKey(double size, double devicePixelRatio)
{
    return QString::number(size, 'g', 8) + QLatin1Char('@') + QString::number(devicePixelRatio, 'g', 8);
}

// The palette picture averaged down to `pixels` square: each source pixel counts once, in the
// target pixel it falls in. Qt's own smooth scaling spreads a picture this large over a thread
// pool, whose start costs tens of milliseconds at cold start; this takes a few on one thread.
QImage averagedDown(const QImage &source, int pixels)
{
    const int width = source.width();
    const int height = source.height();
    const QList<QRgb> table = source.colorTable();
    QList<QRgb> premultiplied(256, 0);
    for (qsizetype i = 0; i < table.size() && i < 256; ++i)
        premultiplied[i] = qPremultiply(table[i]);
    std::vector<int> column(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        column[size_t(x)] = int(qint64(x) * pixels / width);

    QImage out(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    std::vector<quint32> sums(static_cast<size_t>(pixels) * 4);
    std::vector<quint32> counts(static_cast<size_t>(pixels));
    int row = 0;
    for (int target = 0; target < pixels; ++target) {
        std::fill(sums.begin(), sums.end(), 0);
        std::fill(counts.begin(), counts.end(), 0);
        const int end = int(qint64(target + 1) * height / pixels);
        for (; row < end; ++row) {
            const uchar *line = source.constScanLine(row);
            for (int x = 0; x < width; ++x) {
                const QRgb colour = premultiplied[line[x]];
                const size_t t = size_t(column[size_t(x)]);
                sums[t * 4] += qAlpha(colour);
                sums[t * 4 + 1] += qRed(colour);
                sums[t * 4 + 2] += qGreen(colour);
                sums[t * 4 + 3] += qBlue(colour);
                ++counts[t];
            }
        }
        auto *outLine = reinterpret_cast<QRgb *>(out.scanLine(target));
        for (int x = 0; x < pixels; ++x) {
            const quint32 n = std::max<quint32>(1, counts[size_t(x)]);
            const quint32 *sum = &sums[size_t(x) * 4];
            outLine[x] = qRgba(int(sum[1] / n), int(sum[2] / n), int(sum[3] / n), int(sum[0] / n));
        }
    }
    return out;
}

QImage scaledTo(const QImage &source, int pixels)
{
    if (source.format() == QImage::Format_Indexed8 && pixels * 2 <= source.width() && pixels * 2 <= source.height())
        return averagedDown(source, pixels);
    return source.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// How much of the pixel at (x, y) lies inside the square of `side` pixels with corners rounded
// by `radius`, from 4 x 4 samples: the anti-aliased edge of the rounding.
double coverage(int x, int y, double side, double radius)
{
    constexpr int kSamples = 4;
    int inside = 0;
    for (int i = 0; i < kSamples; ++i) {
        for (int j = 0; j < kSamples; ++j) {
            const double sx = x + (i + 0.5) / kSamples;
            const double sy = y + (j + 0.5) / kSamples;
            const double cx = std::clamp(sx, radius, side - radius);
            const double cy = std::clamp(sy, radius, side - radius);
            inside += (sx - cx) * (sx - cx) + (sy - cy) * (sy - cy) <= radius * radius;
        }
    }
    return double(inside) / (kSamples * kSamples);
}

QImage roundedPicture(double size, double devicePixelRatio)
{
    const QImage &source = sourceImage();
    if (source.isNull())
        return {};
    const int pixels = std::max(1, int(std::ceil(size * devicePixelRatio)));
    QImage out = scaledTo(source, pixels);
    // Only the corner squares can lie outside the rounding.
    const double radius = std::min(BrandLogo::cornerRadius(size) * devicePixelRatio, pixels / 2.0);
    const int corner = std::min(pixels, int(std::ceil(radius)));
    for (int y = 0; y < pixels; ++y) {
        const bool cornerRow = y < corner || y >= pixels - corner;
        if (!cornerRow)
            continue;
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < pixels; ++x) {
            if (x >= corner && x < pixels - corner)
                continue;
            const double share = coverage(x, y, pixels, radius);
            if (share >= 1)
                continue;
            const QRgb p = line[x];
            line[x] = qRgba(int(qRed(p) * share + 0.5), int(qGreen(p) * share + 0.5), int(qBlue(p) * share + 0.5),
                            int(qAlpha(p) * share + 0.5));
        }
    }
    out.setDevicePixelRatio(devicePixelRatio);
    return out;
}

} // namespace

QImage BrandLogo::picture(double size, double devicePixelRatio)
{
    // UI thread only, like every widget; images (unlike pixmaps) may outlive the application.
    static QHash<QString, QImage> cache;
    const QString key = cacheKey(size, devicePixelRatio);
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    QImage made = roundedPicture(size, devicePixelRatio);
    if (!made.isNull())
        cache.insert(key, made);
    return made;
}

BrandLogo::BrandLogo(double size, QWidget *parent) : QLabel(parent), m_size(size)
{
    setObjectName(QStringLiteral("brand-logo"));
    setAccessibleName(kAccessibleName);
    setFixedSize(sizeHint());
    // The label holds a picture so that accessibility presents it as an image; painting
    // uses the one for the screen the logo is on.
    const QImage image = picture(m_size, devicePixelRatioF());
    if (!image.isNull())
        setPixmap(QPixmap::fromImage(image));
}

QSize BrandLogo::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void BrandLogo::paintEvent(QPaintEvent *)
{
    const QImage image = picture(m_size, devicePixelRatioF());
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), image);
}

} // namespace ostrel
