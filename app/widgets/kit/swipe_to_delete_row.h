#pragma once

// A list row that the user swipes away from its end towards its start (right to left in
// left-to-right text) to delete it: by dragging with the mouse or by a sideways trackpad
// swipe. Behind the moving row lies a red field with a white bin 16 from its end. Let go past
// 40 % of the width, or flicked fast towards the start, the row slides out (200 ms) and says
// swiped(); else it slides back. The owner then collapses the row (300 ms; collapsed() at the
// end) or slides it back (a refused confirmation).
//
// The row takes the keyboard focus (Tab) and shows a focus ring: Return, Enter and Space say
// activated(), as a click without a drag does; Delete says deleteRequested(). Its content is
// shown as it is and takes no mouse input of its own.

#include <QMargins>
#include <QWidget>

#include <chrono>

class QTimer;
class QVariantAnimation;

namespace ostrel {

class SwipeToDeleteRow : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kMoveDuration{200};
    static constexpr std::chrono::milliseconds kCollapseDuration{300};
    static constexpr double kDismissThreshold = 0.4; // of the width
    static constexpr double kFlingVelocity = 700;    // logical pixels per second
    static constexpr int kIconEdge = 16;             // the bin's distance from the end

    explicit SwipeToDeleteRow(QWidget *content, QWidget *parent = nullptr);
    ~SwipeToDeleteRow() override;

    QWidget *content() const { return m_content; }

    // The focus ring's distance inside the row's edges and its corner radius, to follow the
    // content's own shape (a card with margins).
    void setFocusFrame(QMargins inset, int radius);

    // How far the row has moved towards its start, as a share of its width (0 at rest).
    double dragExtent() const;
    bool isSwiped() const { return m_swiped; }
    bool isCollapsing() const { return m_collapsing; }

    void slideBack();
    void collapse();
    // At rest at once, full height and not swiped: for a row shown again for another item.
    void reset();

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void activated();
    void swiped();
    void collapsed();
    void deleteRequested();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // +1 when the start is on the left (left-to-right text), else -1.
    int towardsStart() const;
    void setOffset(double pixels);
    void moveTo(double pixels);
    void settle(double velocity);
    void placeContent();

    QWidget *m_content;
    QWidget *m_ring;
    QVariantAnimation *m_move;
    QVariantAnimation *m_collapse;
    QTimer *m_wheelEnd;
    double m_offset = 0; // pixels towards the start
    double m_sizeFactor = 1;
    bool m_swiped = false;
    bool m_collapsing = false;

    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressPos;
    double m_pressOffset = 0;
    double m_lastX = 0;
    quint64 m_lastMoveMs = 0;
    double m_velocity = 0; // towards the start, pixels per second
};

} // namespace ostrel
