#pragma once

// The slide of the reader's bottom bars ("reader-chapter-bar-motion"): shown, they stand
// opaque at their place; hidden, they are transparent and moved down by their own height, and
// let pointers through to the text beneath. The change takes 180 ms, linearly, or happens at
// once when the desktop asks for reduced motion.

#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace ostrel {

class ChapterBarMotion : public QWidget {
    Q_OBJECT
public:
    // Takes the bars (a column of them) as its child.
    ChapterBarMotion(QWidget *bars, bool reducedMotion, QWidget *parent = nullptr);

    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    // 1 when fully in place, 0 when fully out; between the two while sliding.
    double progress() const { return m_progress; }
    bool isSliding() const;
    QWidget *bars() const { return m_bars; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void apply(double progress);

    QWidget *m_bars;
    bool m_reducedMotion;
    bool m_shown = true;
    double m_progress = 1;
    QGraphicsOpacityEffect *m_opacity;
    QVariantAnimation *m_animation;
};

} // namespace ostrel
