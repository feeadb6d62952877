// ostrel_icon_sizes: makes the desktop icons from the brand image, one square PNG per size,
// with the rounded corners desktop icons have (the brand image is drawn to its edges).
//
//   ostrel_icon_sizes assets/brand/icon_1024.png <folder> 16 24 32 ...   writes <folder>/16.png ...
//
// Only images and shapes: no application object or display is needed.

#include <QBrush>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

constexpr double kCornerShare = 0.2; // corner radius as a share of the side

QImage iconAt(const QImage &source, int size)
{
    const QImage scaled = source.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, size, size), size * kCornerShare, size * kCornerShare);
    painter.fillPath(shape, QBrush(scaled));
    painter.end();
    return icon;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fputs("usage: ostrel_icon_sizes <source.png> <folder> <size>...\n", stderr);
        return 2;
    }
    const QImage source(QString::fromLocal8Bit(argv[1]));
    if (source.isNull()) {
        std::fprintf(stderr, "ostrel_icon_sizes: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "ostrel_icon_sizes: cannot make %s\n", argv[2]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size < 1 || size > source.width()) {
            std::fprintf(stderr, "ostrel_icon_sizes: not a size: %s\n", argv[i]);
            return 2;
        }
        const QString file = folder.filePath(QString::number(size) + QStringLiteral(".png"));
        if (!iconAt(source, size).save(file, "PNG")) {
            std::fprintf(stderr, "ostrel_icon_sizes: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
