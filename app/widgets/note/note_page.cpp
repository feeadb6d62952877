#include "app/widgets/note/note_page.h"

#include "app/l10n/app_copy_scope.h"
#include "app/theme/text_scale_scope.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/ios_keyboard_field.h"
#include "app/widgets/keyboard_scope.h"
#include "app/widgets/note/note_page_layout.h"
#include "app/widgets/note/note_text_controller.h"
#include "app/widgets/note/note_text_field.h"
#include "app/widgets/note/placed_note_photo.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTabletEvent>
#include <QTimer>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {

constexpr int kRevealMs = 120;
constexpr double kRevealSlack = 32;   // the caret counts as hidden this far above the bottom
constexpr double kRevealMargin = 56;  // and is scrolled to this far above it
constexpr double kCaretTopPadding = 20;
constexpr double kCaretBottomPadding = 72;

PointerKind tabletKind(const QTabletEvent *event)
{
    switch (event->pointerType()) {
    case QPointingDevice::PointerType::Pen:
        return PointerKind::stylus;
    case QPointingDevice::PointerType::Eraser:
        return PointerKind::invertedStylus;
    default:
        return PointerKind::mouse; // a tablet puck works like a mouse
    }
}

} // namespace

NotePage::NotePage(NoteTextController *controller, const TextStyle &baseStyle, Callbacks callbacks, QWidget *parent)
    : QScrollArea(parent), m_controller(controller), m_callbacks(std::move(callbacks)), m_canvas(new QWidget),
      m_field(new NoteTextField(controller, baseStyle, m_canvas)), m_inkLayer(new NoteInkLayer(m_canvas)),
      m_scrollBar(new QScrollBar(Qt::Vertical, this)), m_scrollAnimation(new QPropertyAnimation(this))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bar floats over the page's right edge, so the page keeps its width (and its
    // ink its place) whether or not the page is taller than the view.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &NotePage::syncScrollBar);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_scrollBar, &QScrollBar::setValue);
    connect(m_scrollBar, &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    m_scrollBar->hide();

    m_canvas->setObjectName(QStringLiteral("ink-canvas"));
    m_field->setObjectName(QStringLiteral("note-body"));
    m_field->setFocusPolicy(Qt::StrongFocus);
    m_field->viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    m_field->viewport()->installEventFilter(this);
    m_field->installEventFilter(this);
    new IosKeyboardField(m_field, 1);
    m_inkLayer->setSources(&m_handwriting, &m_live);
    setWidget(m_canvas);

    m_scrollAnimation->setTargetObject(verticalScrollBar());
    m_scrollAnimation->setPropertyName("value");
    m_scrollAnimation->setDuration(kRevealMs);
    m_scrollAnimation->setEasingCurve(QEasingCurve::OutCubic);

    connect(controller, &NoteTextController::textChanged, this, &NotePage::textChanged);
    connect(m_field, &QTextEdit::cursorPositionChanged, this, &NotePage::scheduleFollowCaret);

    m_field->setPlaceholderText(AppCopyScope::of(this).noteHint());
    AppCopyScope::depend(this, [this](const AppCopy &copy) { m_field->setPlaceholderText(copy.noteHint()); });
    ThemeScope::depend(this, [this](const ThemeData &theme) { m_inkLayer->setBrightness(theme.brightness); });
    m_inkLayer->setBrightness(themeOf(this).brightness);
    TextScaleScope::depend(this, [this](const TextScale &) { relayout(); });
    KeyboardScope::depend(this, [this](const KeyboardState &) { scheduleRevealCaret(); });

    setTool(NoteTool::text);
    relayout();
}

NotePage::~NotePage()
{
    // The controller outlives the page: stop hearing from it.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
}

// ---- what the host gives

void NotePage::setInk(const std::optional<Handwriting> &ink)
{
    if (m_givenInk && *m_givenInk == ink)
        return;
    m_givenInk = ink;
    // A new ink while a pointer draws is not loaded: the stroke ends on the page's own ink.
    if (!m_live.isEmpty())
        return;
    loadInk(ink);
}

void NotePage::loadInk(const std::optional<Handwriting> &ink)
{
    m_handwriting = ink ? *ink : Handwriting{{}, QStringLiteral("pad")};
    if (m_handwriting.space.isEmpty())
        m_handwriting.space = QStringLiteral("pad");
    storedInkChanged();
}

void NotePage::setTool(NoteTool tool)
{
    m_tool = tool;
    // The text field takes no pointer while a drawing tool is active (see eventFilter).
    m_field->viewport()->setCursor(drawingTool() ? Qt::CrossCursor : Qt::IBeamCursor);
    for (PlacedNotePhoto *photo : std::as_const(m_photoWidgets))
        photo->setEditable(!drawingTool());
}

void NotePage::setInkColor(qint64 colorValue)
{
    m_inkColor = colorValue;
}

void NotePage::setPhotos(const QList<NotePhoto> &photos)
{
    m_photos = photos;
    syncPhotos();
    relayout();
}

void NotePage::setBaseStyle(const TextStyle &style)
{
    m_field->setBaseStyle(style);
    relayout();
}

// ---- ink

void NotePage::undo()
{
    if (m_handwriting.strokes.isEmpty())
        return;
    m_handwriting.strokes.removeLast();
    storedInkChanged();
    reportInk();
}

void NotePage::reportInk()
{
    if (m_callbacks.onInkChanged)
        m_callbacks.onInkChanged(handwriting());
}

void NotePage::storedInkChanged()
{
    m_lowestStored = lowestInkPixel(m_handwriting, pageWidth());
    m_inkLayer->storedChanged();
    relayout();
}

double NotePage::pageWidth() const
{
    return Handwriting::pageWidth;
}

double NotePage::pageExtent() const
{
    return std::max(1, m_canvas->width()) / Handwriting::pageWidth;
}

QPointF NotePage::onCanvas(const QWidget *from, QPointF position) const
{
    return position + QPointF(from->mapTo(m_canvas, QPoint(0, 0)));
}

LiveStroke *NotePage::liveStroke(PointerId id)
{
    const auto it = std::find_if(m_live.begin(), m_live.end(), [id](const LiveStroke &s) { return s.pointerId == id; });
    return it == m_live.end() ? nullptr : &*it;
}

bool NotePage::start(PointerId id, PointerKind kind, QPointF position, double pressure)
{
    if (!inkAccepts(m_tool, kind))
        return false;
    // Palm rejection: while a stylus is down, nothing else draws.
    if (!isStylus(kind) && !m_stylusPointers.isEmpty())
        return false;
    if (isStylus(kind) && !m_stylusPointers.contains(id))
        m_stylusPointers.append(id);
    if (liveStroke(id))
        end(id); // a press without its release: that stroke is over
    // A stylus under the text tool draws as the pen.
    const NoteTool tool = m_tool == NoteTool::text ? NoteTool::pen : m_tool;
    LiveStroke stroke;
    stroke.pointerId = id;
    stroke.colorValue = inkColorFor(tool, m_inkColor);
    stroke.width = inkWidthFor(tool, kind, pressure);
    stroke.pointer = isStylus(kind) ? QStringLiteral("stylus") : QStringLiteral("finger");
    stroke.points.append(inkPointAt(position, pageWidth(), pressure, pageExtent()));
    m_live.append(stroke);
    return true;
}

void NotePage::extend(PointerId id, QPointF position, double pressure)
{
    LiveStroke *stroke = liveStroke(id);
    if (!stroke)
        return;
    const double w = pageWidth();
    const InkPoint point = inkPointAt(position, w, pressure, pageExtent());
    stroke->points.append(point);
    m_inkLayer->liveExtended(*stroke, stroke->points[stroke->points.size() - 2], point);
    if (point.y * w > m_lowestLive) {
        m_lowestLive = point.y * w;
        if (m_lowestLive + kNoteBottomMargin > m_canvas->height())
            relayout();
    }
}

void NotePage::end(PointerId id)
{
    m_stylusPointers.removeAll(id);
    const auto it = std::find_if(m_live.begin(), m_live.end(), [id](const LiveStroke &s) { return s.pointerId == id; });
    if (it == m_live.end())
        return;
    const LiveStroke stroke = *it;
    m_live.erase(it);
    m_inkLayer->liveEnded(stroke);
    if (m_live.isEmpty())
        m_lowestLive = 0;
    // A tap leaves no dot and erases nothing.
    if (stroke.points.size() < 2) {
        relayout();
        return;
    }
    const double w = pageWidth();
    if (m_tool == NoteTool::eraser) {
        // The eraser's own stroke is never stored, and erasing keeps the ink's space.
        m_handwriting.strokes = eraseAlong(m_handwriting, stroke.points, w);
        storedInkChanged();
        reportInk();
        return;
    }
    if (inkPointCount(m_handwriting.strokes) + stroke.points.size() > kInkPointLimit) {
        relayout();
        return; // over the page's limit: dropped without a word
    }
    m_handwriting = toPageSpace(m_handwriting, w);
    m_handwriting.strokes.append(InkStroke{stroke.colorValue, stroke.width, stroke.pointer, stroke.points});
    storedInkChanged();
    reportInk();
}

// ---- pointers

bool NotePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            scheduleRevealCaret();
        return false;
    }
    if (watched != m_field->viewport())
        return QScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return handleTablet(static_cast<QTabletEvent *>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return handleMouse(static_cast<QMouseEvent *>(event));
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return handleTouch(static_cast<QTouchEvent *>(event));
    case QEvent::ContextMenu:
        return drawingTool();
    default:
        return false;
    }
}

// A tablet event the page does not accept comes back as a mouse event. With a drawing tool
// the page accepts every tablet event, so a pen stroke is one stroke; with the text tool it
// draws from the tablet events and lets them go on, so the text gets the pen as a mouse.
bool NotePage::handleTablet(QTabletEvent *event)
{
    const PointerId id{event->pointingDevice(), 0};
    const QPointF position = onCanvas(m_field->viewport(), event->position());
    switch (event->type()) {
    case QEvent::TabletPress:
        start(id, tabletKind(event), position, event->pressure());
        break;
    case QEvent::TabletMove:
        extend(id, position, event->pressure());
        break;
    default:
        end(id);
        break;
    }
    event->setAccepted(drawingTool());
    return drawingTool();
}

bool NotePage::handleMouse(QMouseEvent *event)
{
    // Mouse events made from a tablet or a touch: that pointer was seen as what it is.
    if (event->source() != Qt::MouseEventNotSynthesized)
        return drawingTool();
    // A mouse reports a pressure of 1.0 while a button is down, which says nothing about how
    // hard it is pressed: it counts as a pointer without pressure (0), so it draws
    // 2.4 x (0.5 + 0.45) = 2.28 wide and stores pressure 0.5.
    constexpr double mousePressure = 0;
    const PointerId id{event->pointingDevice(), 0};
    const QPointF position = onCanvas(m_field->viewport(), event->position());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() == Qt::LeftButton)
            start(id, PointerKind::mouse, position, mousePressure);
        break;
    case QEvent::MouseMove:
        extend(id, position, mousePressure);
        break;
    case QEvent::MouseButtonRelease:
        if (event->button() == Qt::LeftButton)
            end(id);
        break;
    default:
        break;
    }
    return drawingTool();
}

bool NotePage::handleTouch(QTouchEvent *event)
{
    // With the text tool a finger does not draw: the touch goes on (as a mouse) to the text.
    if (!drawingTool()) {
        event->ignore();
        return false;
    }
    const QPointingDevice *device = event->pointingDevice();
    const bool hasPressure = device && device->capabilities().testFlag(QInputDevice::Capability::Pressure);
    for (const QEventPoint &point : event->points()) {
        const PointerId id{device, point.id()};
        const QPointF position = onCanvas(m_field->viewport(), point.position());
        const double pressure = hasPressure ? point.pressure() : 0;
        if (event->type() == QEvent::TouchCancel) {
            end(id);
            continue;
        }
        switch (point.state()) {
        case QEventPoint::Pressed:
            start(id, PointerKind::touch, position, pressure);
            break;
        case QEventPoint::Updated:
            extend(id, position, pressure);
            break;
        case QEventPoint::Released:
            end(id);
            break;
        default:
            break;
        }
    }
    event->accept();
    return true;
}

// ---- photos

void NotePage::syncPhotos()
{
    // Later: the change may come from inside that photo's own drag.
    while (m_photoWidgets.size() > m_photos.size()) {
        PlacedNotePhoto *gone = m_photoWidgets.takeLast();
        gone->hide();
        gone->deleteLater();
    }
    for (int i = 0; i < m_photos.size(); ++i) {
        if (i < m_photoWidgets.size()) {
            m_photoWidgets[i]->setPhoto(m_photos[i]);
            continue;
        }
        auto *photo = new PlacedNotePhoto(m_photos[i], std::max(1, m_canvas->width()), !drawingTool(),
                                          [this, i](const NotePhoto &changed) { photoChanged(i, changed); }, m_canvas);
        photo->show();
        m_photoWidgets.append(photo);
    }
}

// By position, not by id: photos stored without one all have the same empty id.
void NotePage::photoChanged(int index, const NotePhoto &photo)
{
    if (!m_callbacks.onPhotosChanged || index >= m_photos.size())
        return;
    m_photos[index] = photo;
    m_photoWidgets[index]->setPhoto(photo);
    relayout();
    m_callbacks.onPhotosChanged(m_photos);
}

// ---- layout and the caret

void NotePage::textChanged()
{
    relayout();
    scheduleRevealCaret();
}

void NotePage::relayout()
{
    const double w = std::max(1, viewport()->width());
    if (std::abs(w - m_canvas->width()) > 0.5) {
        m_canvas->resize(int(w), m_canvas->height());
        m_inkLayer->storedChanged();
        for (PlacedNotePhoto *photo : std::as_const(m_photoWidgets))
            photo->setPageWidth(w);
    }
    double lowest = std::max(m_lowestStored, m_lowestLive);
    for (const NotePhoto &photo : std::as_const(m_photos))
        lowest = std::max(lowest, (photo.y + photo.height) * w);
    const double text = noteTextHeight(m_controller ? m_controller->text() : QString(), m_field->scaledFontSize(),
                                       m_field->lineHeightFactor());
    const int height = int(std::ceil(notePageHeight(viewport()->height(), text, lowest)));
    if (m_canvas->height() != height)
        m_canvas->resize(int(w), height);
    m_field->setGeometry(m_canvas->rect());
    m_inkLayer->setGeometry(m_canvas->rect());
    m_inkLayer->raise();
    for (PlacedNotePhoto *photo : std::as_const(m_photoWidgets))
        photo->raise();
}

void NotePage::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    relayout();
    syncScrollBar();
    scheduleRevealCaret();
}

void NotePage::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    relayout();
}

void NotePage::syncScrollBar()
{
    const QScrollBar *inner = verticalScrollBar();
    m_scrollBar->setRange(inner->minimum(), inner->maximum());
    m_scrollBar->setPageStep(inner->pageStep());
    m_scrollBar->setSingleStep(inner->singleStep());
    m_scrollBar->setValue(inner->value());
    const int barWidth = m_scrollBar->sizeHint().width();
    const QRect view = viewport()->geometry();
    m_scrollBar->setGeometry(view.right() + 1 - barWidth, view.top(), barWidth, view.height());
    m_scrollBar->setVisible(inner->maximum() > 0);
    m_scrollBar->raise();
}

// With an on-screen keyboard over the bottom of the window, the caret's line is kept above it.
void NotePage::scheduleRevealCaret()
{
    runAfterFrame(m_revealScheduled, &NotePage::revealCaret);
}

void NotePage::revealCaret()
{
    if (!isVisible() || !m_controller || !m_field->hasFocus() || keyboardInset(this) <= 0)
        return;
    const TextSelection selection = m_controller->selection();
    const double caretBottom = noteCaretBottom(m_controller->text(), selection.isValid() ? selection.extent : -1,
                                               m_field->scaledFontSize(), m_field->lineHeightFactor());
    QScrollBar *bar = verticalScrollBar();
    const double viewHeight = viewport()->height();
    if (caretBottom <= bar->value() + viewHeight - kRevealSlack)
        return;
    const int target = std::clamp(int(std::round(caretBottom - viewHeight + kRevealMargin)), 0, bar->maximum());
    m_scrollAnimation->stop();
    m_scrollAnimation->setStartValue(bar->value());
    m_scrollAnimation->setEndValue(target);
    m_scrollAnimation->start();
}

// A focused text field keeps its caret in view as it moves, the page scrolling as needed.
void NotePage::scheduleFollowCaret()
{
    if (m_field->hasFocus())
        runAfterFrame(m_followScheduled, &NotePage::followCaret);
}

// Once, after the layout and paint that the change started; `pending` keeps it to one.
void NotePage::runAfterFrame(bool &pending, void (NotePage::*step)())
{
    if (pending)
        return;
    pending = true;
    QTimer::singleShot(0, this, [this, &pending, step] {
        pending = false;
        (this->*step)();
    });
}

void NotePage::followCaret()
{
    if (!m_field->hasFocus())
        return;
    const QRect caret = m_field->cursorRect().translated(m_field->viewport()->mapTo(m_canvas, QPoint(0, 0)));
    QScrollBar *bar = verticalScrollBar();
    const int viewHeight = viewport()->height();
    const int bottom = caret.bottom() + int(kCaretBottomPadding + keyboardInset(this));
    const int top = caret.top() - int(kCaretTopPadding);
    int value = bar->value();
    if (bottom > value + viewHeight)
        value = bottom - viewHeight;
    if (top < value)
        value = top;
    bar->setValue(std::clamp(value, 0, bar->maximum()));
}

} // namespace ostrel
