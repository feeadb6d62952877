/*
 * Builds the header row of one colour group: a painted colour circle, a plain-text title styled
 * from the theme, and an arrow icon. The row holds no data until present() is called; present()
 * stores the colour and the open state, repaints the circle and switches the arrow glyph between
 * the closed and open icons.
 */
#include "app/screens/bookmarks/highlight_group_header.h"

#include "app/theme/app_theme.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/kit/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace ostrel {

namespace {

class HighlightCircle : public QWidget {
public:
    explicit HighlightCircle(QWidget *parent) : QWidget(parent)
    {
        // A fixed square, so the layout never stretches it and the ellipse drawn in paintEvent
        // stays round.
        setFixedSize(HighlightGroupHeader::kCircleSize, HighlightGroupHeader::kCircleSize);
    }
    HighlightColor color = HighlightColor::yellow;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(argbColor(HighlightGroupHeader::kCircleBorder), 1));
        // The light theme's colour in every theme, so a colour is recognised by its look.
        painter.setBrush(argbColor(AppTheme::getHighlightColor(highlightColorName(color))));
        // The rect is inset by half a pixel so the 1-pixel pen is drawn inside the widget and not
        // clipped at its edges.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

} // namespace

HighlightGroupHeader::HighlightGroupHeader(QWidget *parent) : TappableRow(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(16);
    m_circle = new HighlightCircle(this);
    row->addWidget(m_circle);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("highlight-group-title"));
    m_title->setTextFormat(Qt::PlainText);
    followTextStyle(m_title, [](const ThemeData &theme) { return makeTextStyle(16, 500, theme.colors.onSurface); });
    row->addWidget(m_title, 1);
    m_arrow = makeIconLabel(QStringLiteral("expand_more"), 24, this);
    row->addWidget(m_arrow);
}

void HighlightGroupHeader::present(HighlightColor color, const QString &title, bool expanded)
{
    m_color = color;
    // The cast holds because m_circle is always created as a HighlightCircle in the constructor.
    static_cast<HighlightCircle *>(m_circle)->color = color;
    // Setting the field does not repaint by itself, so update() is needed for the new colour to
    // show.
    m_circle->update();
    m_title->setText(title);
    m_expanded = expanded;
    // The arrow shows expand_less while the group is open and expand_more while it is closed.
    m_arrow->setText(expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"));
    setAccessibleName(title);
}

} // namespace ostrel
