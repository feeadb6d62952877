/*
 * Slides the reader's bottom bars in and out by driving a single progress value from 0 to 1
 * through `apply`, which sets their offset, opacity and visibility together. `setShown` either
 * jumps straight to the target or animates from the current progress, so reversing mid-slide
 * carries on from where the bars are.
 */
#include "app/screens/reader/chapter_bar_motion.h"

#include "app/screens/reader/reader_layout.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

#include <cmath>

namespace ostrel {

ChapterBarMotion::ChapterBarMotion(QWidget *bars, bool reducedMotion, QWidget *parent)
    : QWidget(parent), m_bars(bars), m_reducedMotion(reducedMotion)
{
    setObjectName(QStringLiteral("reader-chapter-bar-motion"));
    // The bars become this widget's child and are placed by `apply`, not by a layout.
    bars->setParent(this);
    m_opacity = new QGraphicsOpacityEffect(bars);
    m_opacity->setEnabled(false); // fully shown draws straight, without the effect's pass
    bars->setGraphicsEffect(m_opacity);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kBarSlideMs);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { apply(value.toDouble()); });
}

void ChapterBarMotion::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    // Pointers pass through as soon as hiding begins, even while the bars are still sliding out.
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    // Stopped before either path, so a running slide cannot overwrite the jump or the new slide.
    m_animation->stop();
    const double target = shown ? 1.0 : 0.0;
    // With reduced motion, or while the widget is not on screen, the change happens at once.
    if (m_reducedMotion || !isVisible()) {
        apply(target);
        return;
    }
    // The duration is fixed, so reversing at 0.4 takes the full 180 ms for the remaining 0.6.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    m_animation->start();
}

bool ChapterBarMotion::isSliding() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

QSize ChapterBarMotion::sizeHint() const
{
    return m_bars->sizeHint();
}

void ChapterBarMotion::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Reapplied so that the offset follows the new height.
    apply(m_progress);
}

void ChapterBarMotion::apply(double progress)
{
    m_progress = progress;
    // With height 100 and progress 0.25 the bars stand at y = 75; at progress 1 they stand at 0.
    m_bars->setGeometry(0, int(std::lround((1 - progress) * height())), width(), height());
    m_opacity->setOpacity(progress);
    // The effect is on only below full progress, so fully shown bars draw without it.
    m_opacity->setEnabled(progress < 1);
    // At 0 the bars are hidden outright rather than drawn fully transparent.
    m_bars->setVisible(progress > 0);
}

} // namespace ostrel
