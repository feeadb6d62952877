/*
 * Shows one note photo as a box whose geometry is its x, y, width and height times the page width,
 * with a resize handle kept as a sibling widget on the same page. A press on the box starts a
 * move, and a press on the handle, caught through an event filter, starts a resize. Both go
 * through begin, dragTo and commit, which edit a draft copy and hand it to the change callback at
 * the end. place() turns the shown photo, draft or stored, into geometry for both widgets, so each
 * state change calls it.
 */
#include "app/widgets/note/placed_note_photo.h"

#include "app/theme/theme_applier.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/note/note_photo_image.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace ostrel {

namespace {

constexpr double kHandleRing = 1.5;
constexpr int kPlaceholderIcon = 40;

// The round resize handle: primary colour, white ring.
class ResizeHandle : public QWidget {
public:
    explicit ResizeHandle(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(PlacedNotePhoto::kHandleDiameter, PlacedNotePhoto::kHandleDiameter);
        setCursor(Qt::SizeFDiagCursor);
        // Only the disc takes the pointer; its corners let it through.
        setMask(QRegion(rect(), QRegion::Ellipse));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, kHandleRing));
        painter.setBrush(argbColor(themeOf(this).colors.primary));
        // Drawing the ellipse half the ring width inward keeps the whole stroke inside the widget,
        // so the elliptical mask does not cut the white ring.
        const double inset = kHandleRing / 2;
        painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
};

} // namespace

PlacedNotePhoto::PlacedNotePhoto(const NotePhoto &photo, double pageWidth, bool editable,
                                 std::function<void(const NotePhoto &)> onChanged, QWidget *parent)
    : QWidget(parent), m_photo(photo), m_pageWidth(pageWidth), m_editable(editable),
      m_onChanged(std::move(onChanged)), m_image(decodeNotePhoto(photo.dataBase64))
{
    setObjectName(QStringLiteral("note-photo-") + photo.id);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The handle paints in the primary colour too, so a theme change repaints it along with the
    // box.
    ThemeScope::depend(this, [this](const ThemeData &) {
        QWidget::update();
        if (m_handle)
            m_handle->update();
    });
    placeHandle();
    place();
}

PlacedNotePhoto::~PlacedNotePhoto()
{
    // The handle's parent is the page, not this box, so without this delete it would outlive the
    // box.
    delete m_handle;
}

void PlacedNotePhoto::setPhoto(const NotePhoto &photo)
{
    if (photo == m_photo)
        return;
    // Only new data needs a fresh decode and a cleared pixmap cache. A move keeps both, and a size
    // change alone rebuilds the pixmap in paintEvent because the target size differs.
    const bool newData = photo.dataBase64 != m_photo.dataBase64;
    m_photo = photo;
    setObjectName(QStringLiteral("note-photo-") + photo.id);
    if (m_handle)
        m_handle->setObjectName(QStringLiteral("note-photo-handle-") + photo.id);
    if (newData) {
        m_image = decodeNotePhoto(photo.dataBase64);
        m_scaled = QPixmap();
    }
    place();
    QWidget::update();
}

void PlacedNotePhoto::setPageWidth(double pageWidth)
{
    if (pageWidth == m_pageWidth)
        return;
    m_pageWidth = pageWidth;
    place();
}

void PlacedNotePhoto::setEditable(bool editable)
{
    if (editable == m_editable)
        return;
    m_editable = editable;
    // Locking the photo mid-drag ends the drag as if it were released, so the draft still reaches
    // the callback.
    if (!editable && m_drag != Drag::none)
        commit();
    place();
    QWidget::update();
}

double PlacedNotePhoto::pageWidth() const
{
    // Falls back to 1 for a zero or negative width so dragTo never divides by zero.
    return m_pageWidth > 0 ? m_pageWidth : 1;
}

void PlacedNotePhoto::place()
{
    const NotePhoto &shown = m_draft ? *m_draft : m_photo;
    const double w = pageWidth();
    const QRectF box(shown.x * w, shown.y * w, shown.width * w, shown.height * w);
    setGeometry(box.toRect());
    setCursor(m_editable ? Qt::SizeAllCursor : Qt::ArrowCursor);
    if (m_handle) {
        // With the overhang 8 and the diameter 18, the handle's top-left sits 10 pixels up and
        // left of the box's bottom-right corner. It straddles the corner and reaches 8 pixels past
        // each edge.
        const QPointF corner = box.bottomRight() + QPointF(kHandleOverhang, kHandleOverhang);
        m_handle->move((corner - QPointF(kHandleDiameter, kHandleDiameter)).toPoint());
        // The handle shows only while the box itself shows, and raise() keeps it above the box,
        // its sibling.
        m_handle->setVisible(m_editable && isVisibleTo(parentWidget()));
        m_handle->raise();
    }
}

// The handle lives beside the box on the page, so it follows the box's parent.
void PlacedNotePhoto::placeHandle()
{
    QWidget *page = parentWidget();
    // Deleting through the QPointer also nulls m_handle, so place() and the event filter skip it
    // afterwards.
    if (!page) {
        delete m_handle;
        return;
    }
    if (!m_handle) {
        m_handle = new ResizeHandle(page);
        m_handle->installEventFilter(this);
    } else if (m_handle->parentWidget() != page) {
        m_handle->setParent(page);
    }
    m_handle->setObjectName(QStringLiteral("note-photo-handle-") + m_photo.id);
}

bool PlacedNotePhoto::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
        placeHandle();
        place();
        break;
    case QEvent::Hide:
        // Hiding ends a drag in progress so that its draft is reported rather than dropped.
        if (m_drag != Drag::none)
            commit();
        place();
        break;
    case QEvent::Show:
    case QEvent::ZOrderChange:
        place();
        break;
    default:
        break;
    }
    return handled;
}

void PlacedNotePhoto::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect box = rect();
    painter.fillRect(box, argbColor(kBackground));
    if (!m_image.isNull()) {
        // Cover the box, cut at the sides that stick out; a rough scale while dragging.
        const QSize target = box.size() * devicePixelRatioF();
        if (m_scaled.isNull() || m_scaled.size() != target) {
            // Expanding keeps the aspect ratio and covers the target, so a 400 by 400 image
            // becomes 200 by 200. While resizing, the cache rebuilds on each size change, so the
            // fast transform is used. commit clears the cache so that a smooth scale follows.
            const QImage cover = m_image.scaled(target, Qt::KeepAspectRatioByExpanding,
                                                m_drag == Drag::none ? Qt::SmoothTransformation
                                                                     : Qt::FastTransformation);
            // The crop is centred: for that 200 by 200 cover and the 200 by 100 target, it starts
            // at (0, 50) and cuts 50 rows from the top and from the bottom.
            const QRect crop((cover.width() - target.width()) / 2, (cover.height() - target.height()) / 2,
                             target.width(), target.height());
            m_scaled = QPixmap::fromImage(cover.copy(crop));
            m_scaled.setDevicePixelRatio(devicePixelRatioF());
        }
        painter.drawPixmap(0, 0, m_scaled);
    } else {
        const QRect icon(box.center() - QPoint(kPlaceholderIcon / 2, kPlaceholderIcon / 2),
                         QSize(kPlaceholderIcon, kPlaceholderIcon));
        materialIcon(QStringLiteral("broken_image"), QColor(0, 0, 0, 0x73)).paint(&painter, icon);
    }
    painter.setPen(QPen(argbColor(m_editable ? themeOf(this).colors.primary : kLockedBorder), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
}

void PlacedNotePhoto::mousePressEvent(QMouseEvent *event)
{
    // The photo lies over the ink and the text: a press on it is its own, whatever the tool.
    event->accept();
    if (m_editable && event->button() == Qt::LeftButton)
        begin(Drag::move, event->globalPosition());
}

void PlacedNotePhoto::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (m_drag == Drag::move)
        dragTo(event->globalPosition());
}

void PlacedNotePhoto::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (m_drag == Drag::move && event->button() == Qt::LeftButton)
        commit();
}

bool PlacedNotePhoto::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_handle)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_editable && mouse->button() == Qt::LeftButton)
            begin(Drag::resize, mouse->globalPosition());
        return true;
    }
    case QEvent::MouseMove:
        if (m_drag == Drag::resize)
            dragTo(static_cast<QMouseEvent *>(event)->globalPosition());
        return true;
    case QEvent::MouseButtonRelease:
        if (m_drag == Drag::resize && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            commit();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void PlacedNotePhoto::begin(Drag drag, QPointF globalPosition)
{
    m_drag = drag;
    // Positions are global because the box moves under the pointer during a drag, and local
    // coordinates would shift by the very move they measure.
    m_lastGlobal = globalPosition;
    m_draft = m_photo;
}

void PlacedNotePhoto::dragTo(QPointF globalPosition)
{
    if (!m_draft)
        return;
    // The pointer delta becomes page widths: on an 800 pixel page, 40 pixels to the right add 0.05
    // to x.
    const QPointF delta = (globalPosition - m_lastGlobal) / pageWidth();
    m_lastGlobal = globalPosition;
    if (m_drag == Drag::move) {
        m_draft->x += delta.x();
        m_draft->y += delta.y();
    } else {
        // Resizing keeps the top-left fixed, and each side stops at kMinSize however far back the
        // pointer goes.
        m_draft->width = std::max(kMinSize, m_draft->width + delta.x());
        m_draft->height = std::max(kMinSize, m_draft->height + delta.y());
    }
    place();
}

// The end (or cancel) of either drag hands the draft over; id and data never change.
void PlacedNotePhoto::commit()
{
    m_drag = Drag::none;
    if (!m_draft)
        return;
    const NotePhoto moved = *m_draft;
    // Once the draft is gone, the box returns to m_photo's place until the host passes the changed
    // photo back through setPhoto.
    m_draft.reset();
    m_scaled = QPixmap();
    place();
    QWidget::update();
    if (m_onChanged)
        m_onChanged(moved);
}

} // namespace ostrel
