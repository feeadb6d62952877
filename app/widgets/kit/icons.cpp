/*
 * Draws Material icons as text in the icon font through a custom QIcon engine, which picks its
 * colour at paint time from either a fixed colour or a role of the application palette. Pixmaps
 * are painted on demand by the same paint method. Helper functions build the font, icon labels and
 * the kit's tool buttons. hasMaterialIcon lays the name out once to see whether the font shapes it
 * into a single glyph.
 */
#include "app/widgets/kit/icons.h"

#include <QToolButton>

#include "app/theme/app_fonts.h"
#include "app/widgets/kit/kit_button.h"

#include <QApplication>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTextLayout>

#include <optional>

namespace ostrel {

namespace {

class MaterialIconEngine : public QIconEngine {
public:
    MaterialIconEngine(QString glyph, QPalette::ColorRole role, std::optional<QColor> color)
        : m_glyph(std::move(glyph)), m_role(role), m_color(std::move(color))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor color;
        if (m_color) {
            color = *m_color;
            // A fixed colour has no disabled palette group, so disabled icons fade it to 38% of
            // its alpha.
            if (mode == QIcon::Disabled)
                color.setAlphaF(color.alphaF() * 0.38);
        } else {
            // The palette is read on every paint instead of being stored, so a palette change
            // shows at the next repaint.
            const QPalette palette = QApplication::palette();
            color = palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, m_role);
        }
        painter->save();
        painter->setRenderHint(QPainter::TextAntialiasing);
        // The glyph size follows the smaller side: a 24×32 rect draws a 24 px glyph.
        painter->setFont(materialIconFont(qMin(rect.width(), rect.height())));
        painter->setPen(color);
        painter->drawText(rect, Qt::AlignCenter, m_glyph);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pix(size);
        pix.fill(Qt::transparent);
        QPainter painter(&pix);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pix;
    }

    QIconEngine *clone() const override { return new MaterialIconEngine(m_glyph, m_role, m_color); }
    QString key() const override { return QStringLiteral("ostrel-material"); }

private:
    QString m_glyph;
    QPalette::ColorRole m_role;
    std::optional<QColor> m_color;
};

} // namespace

QString materialGlyph(char32_t codePoint)
{
    return QString::fromUcs4(&codePoint, 1);
}

QFont materialIconFont(double pixelSize)
{
    QFont font(QString::fromLatin1(kMaterialIconsFamily));
    // Converts pixels to points at 96 dpi: 24 px gives 18 pt.
    font.setPointSizeF(pixelSize * 72.0 / 96.0);
    // With no fallback fonts, missing glyphs stay in the icon font instead of being drawn from
    // another family.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

bool hasMaterialIcon(const QString &name)
{
    if (name.isEmpty())
        return false;
    QTextLayout layout(name, materialIconFont(24));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // One run holding one glyph means the ligature matched; a name the font does not know stays
    // several glyphs.
    return runs.size() == 1 && runs.first().glyphIndexes().size() == 1 &&
           runs.first().rawFont().familyName() == QLatin1String(kMaterialIconsFamily);
}

void prepareIconFont()
{
    // The result is dropped: laying out the text is enough to load the font's tables.
    hasMaterialIcon(QStringLiteral("arrow_back"));
}

QIcon materialIcon(const QString &nameOrGlyph, QPalette::ColorRole role)
{
    return QIcon(new MaterialIconEngine(nameOrGlyph, role, std::nullopt));
}

QIcon materialIcon(char32_t codePoint, QPalette::ColorRole role)
{
    return materialIcon(materialGlyph(codePoint), role);
}

QIcon materialIcon(const QString &nameOrGlyph, const QColor &color)
{
    return QIcon(new MaterialIconEngine(nameOrGlyph, QPalette::WindowText, color));
}

QLabel *makeIconLabel(const QString &nameOrGlyph, double pixelSize, QWidget *parent)
{
    auto *label = new QLabel(nameOrGlyph, parent);
    label->setFont(materialIconFont(pixelSize));
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    // Rounded up so a fractional size still fits: 20.5 gives a 21×21 label.
    label->setFixedSize(qCeil(pixelSize), qCeil(pixelSize));
    return label;
}

QToolButton *makeIconButton(const QString &key, const QString &nameOrGlyph, QWidget *parent, int iconSize)
{
    auto *button = new ToolButton(parent);
    button->setObjectName(key);
    button->setIcon(materialIcon(nameOrGlyph, QPalette::WindowText));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace ostrel
