/*
 * Provides a note page in a shown 600 × 500 window, with helpers that send pointer input to the
 * viewport of its text field. Tests give points in canvas coordinates, and each helper maps them
 * into the viewport before building the Qt event. Tablet events the page leaves unaccepted are
 * resent as synthesized mouse events, so tests see both paths a stylus can take. open() replaces
 * the page and controller and clears the ink and photo recordings its callbacks fill.
 */
#pragma once

// A note page filling a shown window, and pointers to draw on it: the mouse, a stylus (tablet
// events, coming back as mouse events when the page lets them go, as the platform does) and
// touch points.

#include "app/l10n/app_copy_scope.h"
#include "app/models/note_text_controller.h"
#include "app/widgets/note/note_page.h"
#include "app/widgets/note/note_text_field.h"
#include "tests/app/widgets/kit/kit_fixture.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QVBoxLayout>

namespace ostrel::test {

// A straight line of n points from a to b.
inline QList<QPointF> line(QPointF a, QPointF b, int n)
{
    // Points are evenly spaced from a to b inclusive: line({0,0},{10,0},3) gives x 0, 5 and 10.
    // With n = 1 only a is returned, and n ≤ 0 gives an empty list.
    QList<QPointF> points;
    for (int i = 0; i < n; ++i)
        points.append(a + (b - a) * (n > 1 ? double(i) / (n - 1) : 0.0));
    return points;
}

class NotePageTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // Copy is provided before any page is built. The window gets a zero-margin layout, and
        // each open() adds its page to it.
        AppCopyScope::provide(window, AppCopy(UiLanguage::en));
        window->resize(600, 500);
        (new QVBoxLayout(window))->setContentsMargins(0, 0, 0, 0);
        open("First line\nSecond line");
    }

    void open(const QString &text, const QList<NoteSpan> &spans = {})
    {
        // Deleting the old page and controller first leaves a single page in the layout. On the
        // first call both are null and the deletes do nothing.
        delete page;
        delete controller;
        inks.clear();
        photoLists.clear();
        controller = new NoteTextController(text, spans, window);
        NotePage::Callbacks callbacks;
        callbacks.onInkChanged = [this](const Handwriting &ink) { inks.append(ink); };
        // Acts as the host: each photo change is recorded and handed straight back to the page
        // with setPhotos.
        callbacks.onPhotosChanged = [this](const QList<NotePhoto> &photos) {
            photoLists.append(photos);
            page->setPhotos(photos);
        };
        page = new NotePage(controller, makeTextStyle(18, 400, themeOf(window).colors.onSurface, 1.6), callbacks,
                            window);
        window->layout()->addWidget(page);
        page->show();
        drainEvents();
    }

    // The pen and its eraser end, owned by the window.
    const QPointingDevice *stylus(QPointingDevice::PointerType type)
    {
        using Cap = QInputDevice::Capability;
        // A reference to the matching member, so the device made on first use is kept for later
        // calls. The window is its parent and owns it. Each end gets its own name and id.
        QPointingDevice *&device = type == QPointingDevice::PointerType::Eraser ? eraserEnd : penTip;
        if (!device)
            device = new QPointingDevice(type == QPointingDevice::PointerType::Eraser ? "test eraser" : "test pen",
                                         type == QPointingDevice::PointerType::Eraser ? 7002 : 7001,
                                         QInputDevice::DeviceType::Stylus, type, Cap::Position | Cap::Pressure, 1,
                                         3, QString(), QPointingDeviceUniqueId(), window);
        return device;
    }

    QWidget *viewport() const { return page->textField()->viewport(); }
    // Subtracts where the viewport's top-left sits in the canvas, turning canvas coordinates into
    // viewport coordinates.
    QPointF toViewport(QPointF canvas) const { return canvas - QPointF(viewport()->mapTo(page->canvas(), QPoint())); }

    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton,
               Qt::MouseEventSource source = Qt::MouseEventNotSynthesized)
    {
        const QPointF local = toViewport(at);
        // A release holds no buttons. A move names no changing button but keeps the given button
        // held, as a drag does.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        // The scene position is relative to the viewport's top-level window.
        const QPointF scene = local + QPointF(viewport()->mapTo(viewport()->window(), QPoint()));
        QMouseEvent event(type, local, scene, viewport()->mapToGlobal(local),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier, source);
        QCoreApplication::sendEvent(viewport(), &event);
    }

    void mouseDraw(const QList<QPointF> &points)
    {
        mouse(QEvent::MouseButtonPress, points.first());
        for (qsizetype i = 1; i < points.size(); ++i)
            mouse(QEvent::MouseMove, points[i]);
        mouse(QEvent::MouseButtonRelease, points.last());
    }

    // One tablet event; when the page does not take it, the platform sends it again as a
    // mouse event. Returns whether the page took it.
    bool tablet(QEvent::Type type, QPointF at, double pressure,
                QPointingDevice::PointerType kind = QPointingDevice::PointerType::Pen)
    {
        const QPointF local = toViewport(at);
        const Qt::MouseButtons held = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
        QTabletEvent event(type, stylus(kind), local, viewport()->mapToGlobal(local), pressure, 0, 0, 0, 0, 0,
                           Qt::NoModifier, type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton, held);
        // Cleared before sending, so isAccepted reflects only what the page did with the event.
        event.setAccepted(false);
        QCoreApplication::sendEvent(viewport(), &event);
        if (!event.isAccepted()) {
            // Any type other than press and move is resent as a mouse release.
            const QEvent::Type as = type == QEvent::TabletPress   ? QEvent::MouseButtonPress
                                    : type == QEvent::TabletMove ? QEvent::MouseMove
                                                                 : QEvent::MouseButtonRelease;
            mouse(as, at, Qt::LeftButton, Qt::MouseEventSynthesizedByQt);
        }
        return event.isAccepted();
    }

    void penDraw(const QList<QPointF> &points, double pressure = 0.8,
                 QPointingDevice::PointerType kind = QPointingDevice::PointerType::Pen)
    {
        tablet(QEvent::TabletPress, points.first(), pressure, kind);
        for (qsizetype i = 1; i < points.size(); ++i)
            tablet(QEvent::TabletMove, points[i], pressure, kind);
        // The release carries zero pressure, since a stroke's width comes from its press.
        tablet(QEvent::TabletRelease, points.last(), 0, kind);
    }

    // What the page shows at a point of the canvas.
    QColor shownAt(QPointF at) const
    {
        // grab() renders at the device pixel ratio, so the logical point is scaled into image
        // pixels: at ratio 2, (180, 90) reads pixel (360, 180).
        const QImage image = page->canvas()->grab().toImage();
        return image.pixelColor((at * image.devicePixelRatio()).toPoint());
    }

    NoteTextController *controller = nullptr;
    NotePage *page = nullptr;
    QPointingDevice *penTip = nullptr;
    QPointingDevice *eraserEnd = nullptr;
    QList<Handwriting> inks;
    QList<QList<NotePhoto>> photoLists;
};

} // namespace ostrel::test
