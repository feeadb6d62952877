#include "app/theme/deferred_font_changes.h"

#include "app/theme/scroll_anchor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace ostrel {

namespace {

// How long one later turn spends on held-back widgets, so that input and frames go on.
constexpr qint64 kTurnBudgetNs = 4'000'000;
// The first of them waits for the step's own frame to be painted.
constexpr int kFrameMs = 16;

// Shown, yet no pixel of it inside its window: every ancestor's rectangle clips it away.
// (An empty widget is left alone: its size may be about to come from its hint; so is one in
// an area that keeps its own place, whose text lays itself out after the frame its own way.)
bool outOfSight(const QWidget *widget)
{
    if (widget->isWindow() || !widget->isVisible() || widget->size().isEmpty() || ScrollAnchor::withinOwnPlace(widget))
        return false;
    QRect rect(QPoint(0, 0), widget->size());
    for (const QWidget *w = widget; !w->isWindow(); w = w->parentWidget()) {
        const QWidget *parent = w->parentWidget();
        if (!parent)
            return false;
        rect = rect.translated(w->pos()) & parent->rect();
        if (rect.isEmpty())
            return true;
    }
    return false;
}

// The scroll area that scrolls the widget, if any.
QScrollArea *scrollAreaOf(const QWidget *widget)
{
    for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w))
            return area->widget() && area->widget()->isAncestorOf(widget) ? area : nullptr;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// How far the widget lies outside its window, across and down: 0 when inside.
int distanceFromSight(const QWidget *widget)
{
    const QWidget *window = widget->window();
    const QRect rect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    const auto outside = [](int low, int high, int extent) { return std::max({0, -high, low - extent}); };
    return outside(rect.left(), rect.right(), window->width()) + outside(rect.top(), rect.bottom(), window->height());
}

} // namespace

DeferredFontChanges::Hold::Hold() : m_owner(DeferredFontChanges::instance(true))
{
    if (m_owner) {
        if (m_owner->m_holds++ == 0) {
            QCoreApplication::instance()->installEventFilter(m_owner);
            m_owner->m_anchors = ScrollAnchor::ofScrolledAreas();
        }
    }
}

DeferredFontChanges::Hold::~Hold()
{
    if (!m_owner || --m_owner->m_holds > 0)
        return;
    // What is in sight is laid out in this frame: a scrolled page keeps its top row in place.
    if (!m_owner->m_anchors.isEmpty()) {
        layOutPending();
        for (const ScrollAnchor &anchor : std::as_const(m_owner->m_anchors))
            anchor.restore();
        m_owner->m_anchors.clear();
    }
    m_owner->nearestFirst();
    m_owner->settle(kFrameMs);
}

DeferredFontChanges::DeferredFontChanges(QObject *app) : QObject(app)
{
    setObjectName(QStringLiteral("ostrel-deferred-font-changes"));
    m_turn.setSingleShot(true);
    connect(&m_turn, &QTimer::timeout, this, &DeferredFontChanges::deliverSome);
}

DeferredFontChanges *DeferredFontChanges::instance(bool create)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    auto *found = app->findChild<DeferredFontChanges *>(QStringLiteral("ostrel-deferred-font-changes"),
                                                        Qt::FindDirectChildrenOnly);
    if (!found && create)
        found = new DeferredFontChanges(app);
    return found;
}

bool DeferredFontChanges::pending()
{
    const DeferredFontChanges *owner = instance(false);
    return owner && !owner->m_held.isEmpty();
}

void DeferredFontChanges::flush()
{
    DeferredFontChanges *owner = instance(false);
    if (!owner)
        return;
    while (!owner->m_order.isEmpty())
        owner->deliver(owner->m_order.takeFirst());
    if (owner->m_holds == 0)
        owner->settle(0);
}

bool DeferredFontChanges::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
        if (watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (m_holds > 0 && outOfSight(widget)) {
                hold(widget);
                return true;
            }
            take(widget); // this change supersedes a held one
        }
        break;
    case QEvent::Paint:
    case QEvent::Show:
        // Seen before its turn came: it measures now, before it is drawn, and so do the
        // held ones around it (a text view's document font is set by the view, which may
        // never be painted itself when its viewport covers it).
        if (watched->isWidgetType())
            deliverAround(static_cast<QWidget *>(watched));
        break;
    default:
        break;
    }
    return false;
}

void DeferredFontChanges::hold(QWidget *widget)
{
    QPointer<QWidget> &entry = m_held[widget];
    if (entry == widget)
        return;
    // A widget that was held and went away leaves its address free for a new one.
    entry = widget;
    m_order.append(widget);
}

bool DeferredFontChanges::take(QWidget *widget)
{
    const auto it = m_held.constFind(widget);
    if (it == m_held.constEnd())
        return false;
    const bool alive = it.value() == widget;
    m_held.erase(it);
    return alive;
}

void DeferredFontChanges::deliver(QWidget *widget)
{
    if (!take(widget))
        return;
    QEvent change(QEvent::FontChange);
    QCoreApplication::sendEvent(widget, &change);
    // Measure now, within this turn's budget, rather than in the layout pass that follows.
    if (!widget->layout())
        (void)widget->sizeHint();
}

void DeferredFontChanges::nearestFirst()
{
    std::vector<std::pair<int, QWidget *>> byDistance;
    byDistance.reserve(m_order.size());
    for (QWidget *widget : std::as_const(m_order)) {
        const QPointer<QWidget> held = m_held.value(widget);
        if (held == widget && widget)
            byDistance.emplace_back(distanceFromSight(widget), widget);
    }
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    m_order.clear();
    for (const auto &[distance, widget] : byDistance)
        m_order.append(widget);
}

void DeferredFontChanges::deliverAround(QWidget *widget)
{
    QList<QWidget *> held;
    for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (m_held.contains(w))
            held.prepend(w);
    }
    for (QWidget *w : std::as_const(held))
        deliver(w);
}

void DeferredFontChanges::deliverSome()
{
    QElapsedTimer spent;
    spent.start();
    QList<ScrollAnchor> anchors;
    while (!m_order.isEmpty() && spent.nsecsElapsed() < kTurnBudgetNs) {
        QWidget *widget = m_order.takeFirst();
        if (!m_held.value(widget))
            continue;
        if (QScrollArea *area = scrollAreaOf(widget)) {
            if (std::none_of(anchors.begin(), anchors.end(), [area](const ScrollAnchor &a) { return a.area() == area; }))
                anchors.append(ScrollAnchor(area));
        }
        deliver(widget);
    }
    if (!anchors.isEmpty()) {
        layOutPending();
        for (const ScrollAnchor &anchor : anchors)
            anchor.restore();
    }
    if (m_holds == 0)
        settle(0);
}

void DeferredFontChanges::settle(int nextTurnMs)
{
    if (m_order.isEmpty()) {
        m_held.clear();
        QCoreApplication::instance()->removeEventFilter(this);
        m_turn.stop();
    } else {
        m_turn.start(nextTurnMs);
    }
}

} // namespace ostrel
