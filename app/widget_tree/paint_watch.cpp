/*
 * Runs a callback once, after the first paint of a widget or of anything inside it. afterPainted
 * makes a PaintWatcher owned by the widget, which filters every event in the application and asks
 * for a repaint. On the first matching Paint it stops filtering and queues the callback for a
 * later turn of the event loop.
 */
#include "app/widget_tree/paint_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace ostrel {

namespace {

// Lives as the widget's child, so it goes with the widget.
class PaintWatcher : public QObject {
public:
    PaintWatcher(QWidget *widget, std::function<void()> then)
        : QObject(widget), m_widget(widget), m_then(std::move(then))
    {
        qApp->installEventFilter(this);
        // Asks for a paint, so the watch does not hang on until some other cause repaints the
        // widget.
        widget->update();
    }

    ~PaintWatcher() override
    {
        if (!m_done)
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_done || !watched->isWidgetType())
            return false;
        auto *painted = static_cast<QWidget *>(watched);
        if (painted != m_widget && !m_widget->isAncestorOf(painted))
            return false;
        m_done = true;
        qApp->removeEventFilter(this);
        // After the paint itself: the frame is drawn.
        QTimer::singleShot(0, this, [this] {
            // The callback is moved out before deleteLater, so it is still held in this lambda
            // when the watcher is deleted.
            const std::function<void()> then = std::move(m_then);
            deleteLater();
            then();
        });
        return false;
    }

private:
    QWidget *m_widget;
    std::function<void()> m_then;
    bool m_done = false;
};

} // namespace

void afterPainted(QWidget *widget, std::function<void()> then)
{
    new PaintWatcher(widget, std::move(then));
}

} // namespace ostrel
