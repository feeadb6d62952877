#pragma once

// A theme change that fades: the window's old look is laid over it as a picture and fades out
// linearly over 200 ms while the new look shows through. Without a shown window, or when the
// desktop asks for reduced motion, the change is simply made.
//
//   ThemeFade::change(window, [&] { ThemeApplier::apply(window, dark, scale); }, reducedMotion);

#include <QPixmap>
#include <QWidget>

#include <chrono>
#include <functional>

class QVariantAnimation;

namespace ostrel {

class ThemeFade : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDuration{200};

    static void change(QWidget *window, const std::function<void()> &apply, bool reducedMotion = false);
    // The fade running over the window, or nullptr.
    static ThemeFade *running(const QWidget *window);

    double opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ThemeFade(QWidget *window, QPixmap picture);

    QPixmap m_picture;
    double m_opacity = 1.0;
    QVariantAnimation *m_animation;
};

} // namespace ostrel
