/*
 * Builds the reader's chapter bar at a fixed height, with a rounded pill centred in it holding the
 * previous button, the text size buttons and the next button. It paints its own surface and an
 * optional hairline on top; the pill paints its own rounded background. Tooltips follow the app
 * copy, and the owner enables or disables the two moves through `setEnabledMoves`.
 */
#include "app/screens/reader/chapter_bar.h"

#include "app/l10n/app_copy_scope.h"
#include "app/screens/reader/reader_layout.h"
#include "app/theme/text_scale_scope.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/text_scale_buttons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace ostrel {

namespace {

// With the radius half the height, the pill's ends are full semicircles.
constexpr double kPillRadius = 24;
constexpr int kPillHeight = 48;

class Pill : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(argbColor(themeOf(this).colors.surfaceContainerHighest));
        // The radius is held to half the height, so a shorter pill still gets round ends instead
        // of a clipped shape.
        const double radius = std::min<double>(kPillRadius, height() / 2.0);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
};

} // namespace

ChapterBar::ChapterBar(ProfileService *profiles, std::function<void()> onPrevious, std::function<void()> onNext,
                       QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reader-chapter-bar"));
    setFixedHeight(int(kChapterBarHeight));
    // The bar keeps its size whatever the user's text size: its own font, and a text scale of
    // 1 for the A+ label.
    setFont(themeOf(this).text.bodyMedium.font(1.0));
    // Children reading the text scale get 1, so the A− and A+ labels do not grow with the user's
    // setting.
    TextScaleScope::provide(this, TextScale{1.0});

    m_pill = new Pill(this);
    m_pill->setObjectName(QStringLiteral("reader-chapter-nav"));
    m_pill->setFixedHeight(kPillHeight);
    auto *pillRow = new QHBoxLayout(m_pill);
    // A little room inside the pill keeps the outer buttons off its rounded ends.
    pillRow->setContentsMargins(4, 0, 4, 0);
    pillRow->setSpacing(4);
    // Made in the order they stand, which is the order Tab visits them.
    m_previous = makeIconButton(QStringLiteral("bible-prev-chapter"), QStringLiteral("chevron_left"), m_pill);
    auto *textScale = new TextScaleButtons(profiles, m_pill);
    m_next = makeIconButton(QStringLiteral("bible-next-chapter"), QStringLiteral("chevron_right"), m_pill);
    pillRow->addWidget(m_previous);
    pillRow->addWidget(textScale);
    pillRow->addWidget(m_next);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    // Equal stretches on both sides keep the pill centred however wide the bar is.
    row->addStretch(1);
    row->addWidget(m_pill, 0, Qt::AlignVCenter);
    row->addStretch(1);

    connect(m_previous, &QToolButton::clicked, this, [onPrevious] { onPrevious(); });
    connect(m_next, &QToolButton::clicked, this, [onNext] { onNext(); });
    // Sets the tooltips once now, then again whenever the copy changes.
    retranslate();
    AppCopyScope::depend(this, [this](const AppCopy &) { retranslate(); });
    ThemeScope::depend(this, [this](const ThemeData &) { update(); });
}

void ChapterBar::retranslate()
{
    const AppCopy copy = AppCopyScope::of(this);
    m_previous->setToolTip(copy.previous());
    m_next->setToolTip(copy.next());
}

// Each button is set independently, so at the first or last chapter only one of them is disabled.
void ChapterBar::setEnabledMoves(bool previous, bool next)
{
    m_previous->setEnabled(previous);
    m_next->setEnabled(next);
}

void ChapterBar::setTopLine(bool line)
{
    // Repaints only when the line really changes.
    if (line == m_topLine)
        return;
    m_topLine = line;
    update();
}

QSize ChapterBar::sizeHint() const
{
    // The pill's width plus the row's 8 of margin on each side; the height stays the fixed bar
    // height.
    return {m_pill->sizeHint().width() + 16, int(kChapterBarHeight)};
}

void ChapterBar::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = themeOf(this);
    QPainter painter(this);
    // The surface is filled first, then the 1 pixel hairline across the top in the divider colour.
    painter.fillRect(rect(), argbColor(theme.colors.surface));
    if (m_topLine)
        painter.fillRect(QRect(0, 0, width(), 1), argbColor(theme.divider.color));
}

} // namespace ostrel
