/*
 * Wraps the text into at most m_maxLines lines and caches the result for one content width in
 * m_lines, so painting, heightForWidth and the line queries share one layout. setText and a font
 * change drop the cache and ask the parent layout to measure again. When the text goes on past the
 * limit, the last shown line gathers all the remaining text and is elided to the width.
 */
#include "app/widgets/clamped_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace ostrel {

namespace {
// Per-line cap on characters laid out: with 3 lines, at most 1200 characters go through
// QTextLayout.
constexpr qsizetype kMaxLineLength = 400;
} // namespace

// A maxLines of zero or less becomes one line.
ClampedLabel::ClampedLabel(int maxLines, QWidget *parent) : QWidget(parent), m_maxLines(qMax(1, maxLines))
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Lets the parent layout ask heightForWidth, so the height follows the wrap.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

ClampedLabel::~ClampedLabel() = default;

void ClampedLabel::setText(const QString &text)
{
    // The same text keeps the cached lines and skips the geometry update.
    if (text == m_text)
        return;
    m_text = text;
    m_lines = {};
    setAccessibleName(text);
    updateGeometry();
    update();
}

QStringList ClampedLabel::shownLines() const
{
    return linesFor(contentsRect().width()).texts;
}

bool ClampedLabel::isClamped() const
{
    return linesFor(contentsRect().width()).clamped;
}

const ClampedLabel::Lines &ClampedLabel::linesFor(int width) const
{
    if (m_lines.width == width)
        return m_lines;
    // A single-entry cache: asking for another width replaces the lines held for the old one.
    m_lines = {};
    m_lines.width = width;
    // Empty text or a width of zero or less caches no lines, so heightForWidth gives only the
    // margins.
    if (m_text.isEmpty() || width <= 0)
        return m_lines;

    // No line holds this many characters, so the rest of a long text is never laid out.
    const qsizetype cap = qsizetype(m_maxLines) * kMaxLineLength;
    const bool cutShort = m_text.size() > cap;
    QString text = cutShort ? m_text.left(cap) : m_text;
    // Line separators make QTextLayout break where the text had newlines.
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> lines;
    // Makes one line beyond the limit only to learn whether the text goes on: with 2 lines, a
    // third valid line sets clamped and 2 are shown.
    while (lines.size() <= m_maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines.append(line);
    }
    layout.endLayout();

    const auto lineText = [&text](int start, int length) {
        QString part = text.mid(start, length);
        part.replace(QChar::LineSeparator, u' ');
        return part.trimmed();
    };
    m_lines.clamped = lines.size() > m_maxLines || cutShort;
    const int shown = qMin(int(lines.size()), m_maxLines);
    for (int i = 0; i < shown; ++i) {
        const QTextLine &line = lines[i];
        if (m_lines.clamped && i == shown - 1) {
            // The last line takes the rest of the text and is cut to fit.
            const QString rest = lineText(line.textStart(), int(text.size()) - line.textStart());
            QString cut = fontMetrics().elidedText(rest, Qt::ElideRight, width);
            // When the rest fits the width whole, an ellipsis is appended before eliding, so the
            // cut still shows.
            if (cut == rest)
                cut = fontMetrics().elidedText(rest + QChar(0x2026), Qt::ElideRight, width);
            m_lines.texts.append(cut);
        } else {
            m_lines.texts.append(lineText(line.textStart(), line.textLength()));
        }
    }
    return m_lines;
}

int ClampedLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // Subtracts the horizontal margins so the width matches contentsRect() in paintEvent and hits
    // the same cache.
    const int lines = int(linesFor(width - margins.left() - margins.right()).texts.size());
    return lines * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
}

QSize ClampedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // The preferred width is the first line's natural width, at least 1.
    const int width = qMax(1, fontMetrics().horizontalAdvance(m_text.section(u'\n', 0, 0)));
    return {width + margins.left() + margins.right(), heightForWidth(width + margins.left() + margins.right())};
}

QSize ClampedLabel::minimumSizeHint() const
{
    return {fontMetrics().horizontalAdvance(QStringLiteral("\u2026")), 0};
}

void ClampedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    const QFontMetrics metrics = fontMetrics();
    int y = area.top();
    for (const QString &line : linesFor(area.width()).texts) {
        painter.drawText(QRect(area.left(), y, area.width(), metrics.lineSpacing()),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        y += metrics.lineSpacing();
    }
}

void ClampedLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // New font metrics make the cached breaks wrong; updateGeometry lets the layout fetch the
        // new height.
        m_lines = {};
        updateGeometry();
    }
}

} // namespace ostrel
