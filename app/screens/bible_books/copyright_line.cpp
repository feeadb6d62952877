#include "app/screens/bible_books/copyright_line.h"

#include "app/theme/app_theme.h"
#include "app/theme/text_scale_scope.h"
#include "app/theme/text_style.h"
#include "app/theme/theme_roles.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace ostrel {

CopyrightLine::CopyrightLine(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("bible-books-copyright"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    followTextStyle(this, [](const ThemeData &theme) { return makeTextStyle(kSize, 400, theme.colors.faintText); });
}

double CopyrightLine::lineHeight() const
{
    // The pitch does not depend on the font's own height: 11 * 1.3 = 14.3 pixels at text scale 1.
    return kSize * kLineHeight * textScaleOf(this);
}

QStringList CopyrightLine::lines(int width) const
{
    QStringList out;
    if (text().isEmpty() || width <= 0)
        return out;
    for (const QString &paragraph : text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font());
        QTextOption option(Qt::AlignHCenter);
        // Lines break at word boundaries, and a word wider than the line is cut anywhere, so no
        // line overflows.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // Each line is trimmed so that spaces left at a break don't shift its centring.
            out << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return out;
}

int CopyrightLine::heightForWidth(int width) const
{
    // For example, three lines at scale 1 give ceil(3 * 14.3) = 43.
    return static_cast<int>(std::ceil(lines(width).size() * lineHeight()));
}

QSize CopyrightLine::sizeHint() const
{
    // The preferred width is the whole text on one line; its height then follows from wrapping at
    // that width. The width is at least 1 so empty text still asks for a valid layout.
    const int width = fontMetrics().horizontalAdvance(text());
    return {width, heightForWidth(std::max(1, width))};
}

QSize CopyrightLine::minimumSizeHint() const
{
    return {0, text().isEmpty() ? 0 : static_cast<int>(std::ceil(lineHeight()))};
}

void CopyrightLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    // The pen comes from the palette's WindowText, which the constructor's text style sets.
    painter.setPen(palette().color(QPalette::WindowText));
    const double step = lineHeight();
    double y = 0;
    for (const QString &line : lines(width())) {
        painter.drawText(QRectF(0, y, width(), step), Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += step;
    }
}

} // namespace ostrel
