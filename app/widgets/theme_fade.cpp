/*
 * change grabs the window's picture, applies the new theme underneath, and lays a child widget
 * over the window. That child paints the picture with falling opacity until its animation finishes
 * and then deletes itself. running finds the fade by its object name among the window's direct
 * children, and change deletes it before adding a new one. An event filter on the window keeps the
 * overlay on top and drops it on resize.
 */
#include "app/widgets/theme_fade.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace ostrel {

namespace {
const QString kKey = QStringLiteral("theme-fade");
}

ThemeFade *ThemeFade::running(const QWidget *window)
{
    return window ? window->findChild<ThemeFade *>(kKey, Qt::FindDirectChildrenOnly) : nullptr;
}

void ThemeFade::change(QWidget *window, const std::function<void()> &apply, bool reducedMotion)
{
    // A hidden or zero-sized window, or reduced motion, gets the change with no picture and no
    // overlay.
    if (!window || !window->isVisible() || reducedMotion || window->size().isEmpty()) {
        apply();
        return;
    }
    // The picture shows what the window shows now, an earlier fade still running included.
    QPixmap picture = window->grab();
    // The old overlay is removed only after the grab, so its half-faded look is part of the new
    // picture.
    delete running(window);
    apply();
    auto *fade = new ThemeFade(window, std::move(picture));
    fade->show();
    fade->raise();
    fade->m_animation->start();
}

ThemeFade::ThemeFade(QWidget *window, QPixmap picture)
    : QWidget(window), m_picture(std::move(picture)), m_animation(new QVariantAnimation(this))
{
    setObjectName(kKey);
    // The overlay lets clicks and focus through to the window beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(window->rect());
    window->installEventFilter(this);
    m_animation->setStartValue(1.0);
    m_animation->setEndValue(0.0);
    m_animation->setDuration(int(kDuration.count()));
    m_animation->setEasingCurve(QEasingCurve::Linear);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_opacity = value.toDouble();
        update();
    });
    // The fade removes itself once the opacity reaches 0.
    connect(m_animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
}

void ThemeFade::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.drawPixmap(rect(), m_picture);
}

bool ThemeFade::eventFilter(QObject *watched, QEvent *event)
{
    // A resized window no longer matches the picture: the new look shows at once.
    if (watched == parent() && event->type() == QEvent::Resize)
        deleteLater();
    else if (watched == parent() && event->type() == QEvent::ChildAdded)
        raise();
    // The filter returns false, so the window still handles every event itself.
    return false;
}

} // namespace ostrel
