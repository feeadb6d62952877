#pragma once

// The app's icon as a rounded square, wherever the app presents itself (splash, first-run
// pages, side-menu header, profile selection, copyright page). Screen readers hear one image
// named "Ostrel" in every UI language.
//
// The picture (assets/brand/icon_1024.png) is decoded once per process, the first time a
// logo paints; each size and device pixel ratio is scaled and rounded once and kept.

#include <QImage>
#include <QLabel>

namespace ostrel {

class BrandLogo : public QLabel {
    Q_OBJECT
public:
    static inline const QString kAssetPath = QStringLiteral("assets/brand/icon_1024.png");
    static inline const QString kAccessibleName = QStringLiteral("Ostrel");
    // The corner radius as a share of the side.
    static constexpr double kCornerShare = 0.2237;

    // A logo `size` logical pixels square.
    explicit BrandLogo(double size, QWidget *parent = nullptr);

    double logoSize() const { return m_size; }
    double cornerRadius() const { return cornerRadius(m_size); }
    static double cornerRadius(double size) { return kCornerShare * size; }

    // The rounded picture for a logo of `size` logical pixels at a device pixel ratio
    // (transparent corners, anti-aliased edge). Null when the asset cannot be read.
    static QImage picture(double size, double devicePixelRatio);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_size;
};

} // namespace ostrel
