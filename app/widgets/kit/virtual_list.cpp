/*
 * Shows a long, keyed list of rows by making widgets only for the rows near the view. m_heights
 * holds each row's measured or estimated height, and m_tops holds their running sums, rebuilt
 * lazily. layoutRows does the work. It releases out-of-range widgets into per-kind pools, binds
 * and measures the rows in range, repeats while heights change, keeps the first visible row in
 * place, then places the widgets and chains their tab order. Setting rows, scrolling, resizing,
 * showing, layout requests and focus changes all end in it.
 */
#include "app/widgets/kit/virtual_list.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace ostrel {

namespace {
constexpr int kDefaultRowHeight = 48;
constexpr int kWheelStep = 48;
constexpr int kMeasurePasses = 4; // measuring rows may bring further rows into view
} // namespace

// The list takes no focus itself; its row widgets do, and focusChanged scrolls a focused row into
// view.
VirtualList::VirtualList(Delegate delegate, QWidget *parent)
    : QAbstractScrollArea(parent), m_delegate(std::move(delegate))
{
    setObjectName(QStringLiteral("virtual-list"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(kWheelStep);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { followFocus(now); });
}

VirtualList::~VirtualList()
{
    // Cuts the focus connection before the members go, so a focus change while the children are
    // destroyed cannot reach followFocus.
    disconnect(qApp, nullptr, this, nullptr);
}

void VirtualList::setRows(QList<Row> rows, const QSet<QString> &changed)
{
    m_rows = std::move(rows);
    m_indexByKey.clear();
    m_indexByKey.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        m_indexByKey.insert(m_rows[i].key, i);

    // Changed rows lose their measurement, and shown ones are marked to bind again at the next
    // layout.
    for (const QString &key : changed) {
        m_measured.remove(key);
        if (m_bound.contains(key))
            m_needsBind.insert(key);
    }
    // Widgets of rows that went, or whose row is now of another kind, go back to the pool.
    const QList<QString> boundKeys = m_bound.keys();
    for (const QString &key : boundKeys) {
        const int index = m_indexByKey.value(key, -1);
        // m_kindOf records each widget's kind once, at creation, so it tells what a bound widget
        // was made for.
        if (index < 0 || m_rows[index].kind != m_kindOf.value(m_bound.value(key)))
            release(key);
    }

    const int width = viewport()->width();
    // Rows keep a measured height from before; others are estimated at the current viewport width.
    m_heights.assign(m_rows.size(), 0);
    for (int i = 0; i < m_rows.size(); ++i) {
        const auto measured = m_measured.constFind(m_rows[i].key);
        m_heights[i] = measured != m_measured.constEnd() ? *measured : estimateFor(i, width);
    }
    m_topsDirty = true;
    layoutRows();
}

void VirtualList::rebind(const QSet<QString> &keys)
{
    for (const QString &key : keys) {
        m_measured.remove(key);
        if (m_bound.contains(key))
            m_needsBind.insert(key);
    }
    layoutRows();
}

void VirtualList::setPadding(int top, int bottom)
{
    m_padTop = top;
    m_padBottom = bottom;
    layoutRows();
}

QList<QWidget *> VirtualList::shownWidgets() const
{
    QList<QPair<int, QWidget *>> made;
    for (auto it = m_bound.constBegin(); it != m_bound.constEnd(); ++it)
        made.append({m_indexByKey.value(it.key()), it.value()});
    std::sort(made.begin(), made.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<QWidget *> widgets;
    for (const auto &entry : made)
        widgets.append(entry.second);
    return widgets;
}

int VirtualList::rowTop(int index) const
{
    ensureTops();
    // Clamping lets index == row count, which gives the top of the bottom padding.
    return m_padTop + m_tops[std::clamp<size_t>(index, 0, m_rows.size())];
}

int VirtualList::contentHeight() const
{
    ensureTops();
    return m_padTop + m_tops.back() + m_padBottom;
}

void VirtualList::ensureRowVisible(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    const int top = rowTop(index);
    const int bottom = top + m_heights[index];
    QScrollBar *bar = verticalScrollBar();
    const int view = viewport()->height();
    // A row above the view, or taller than the view, is aligned by its top; a row below is aligned
    // by its bottom. With a 400-high view at scroll 0, a row at 380 of height 48 ends at 428, so
    // the scroll becomes 28.
    if (top < bar->value() || bottom - top > view)
        bar->setValue(top);
    else if (bottom > bar->value() + view)
        bar->setValue(bottom - view);
}

void VirtualList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutRows();
}

void VirtualList::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    layoutRows();
}

// A sideways swipe is not for this list: it goes to what holds it (tab pages turn on it).
void VirtualList::wheelEvent(QWheelEvent *event)
{
    // Either the angle or the pixel delta being mostly sideways is enough; the ignored event goes
    // to the parent.
    if (std::abs(event->angleDelta().x()) > std::abs(event->angleDelta().y()) ||
        std::abs(event->pixelDelta().x()) > std::abs(event->pixelDelta().y())) {
        event->ignore();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

// The scroll bar has already moved; layoutRows places the rows from its value, so the deltas are
// not needed.
void VirtualList::scrollContentsBy(int, int)
{
    layoutRows();
}

// The event does not say which row asked, so every bound row is measured again. Returning true
// keeps the base class from handling it.
bool VirtualList::viewportEvent(QEvent *event)
{
    // A row widget asked to be measured again (its size hint changed).
    if (event->type() == QEvent::LayoutRequest) {
        for (auto it = m_bound.constBegin(); it != m_bound.constEnd(); ++it)
            m_needsMeasure.insert(it.key());
        scheduleLayout();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Queued, so many requests within one event make a single layout afterwards.
void VirtualList::scheduleLayout()
{
    if (m_layoutQueued)
        return;
    m_layoutQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_layoutQueued = false;
            layoutRows();
        },
        Qt::QueuedConnection);
}

void VirtualList::ensureTops() const
{
    // m_tops has one entry more than m_heights, the last being the total: heights 48 and 60 give
    // 0, 48, 108.
    if (!m_topsDirty && m_tops.size() == m_heights.size() + 1)
        return;
    m_tops.resize(m_heights.size() + 1);
    int top = 0;
    for (size_t i = 0; i < m_heights.size(); ++i) {
        m_tops[i] = top;
        top += m_heights[i];
    }
    m_tops[m_heights.size()] = top;
    m_topsDirty = false;
}

int VirtualList::estimateFor(int index, int width) const
{
    if (m_delegate.estimate)
        return m_delegate.estimate(index, width);
    // Without a delegate estimate, a row takes the last height measured for its kind, or 48.
    return m_kindHeight.value(m_rows[index].kind, kDefaultRowHeight);
}

// Rows not measured yet take the heights now known for their kind.
bool VirtualList::reestimate(int width)
{
    bool changed = false;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_measured.contains(m_rows[i].key))
            continue;
        const int estimate = estimateFor(i, width);
        if (m_heights[i] != estimate) {
            m_heights[i] = estimate;
            changed = true;
        }
    }
    return changed;
}

int VirtualList::measure(QWidget *widget, int width) const
{
    // -1 means no height for this width, so the size hint is used instead.
    const int forWidth = widget->hasHeightForWidth() ? widget->heightForWidth(width) : -1;
    const int wanted = forWidth >= 0 ? forWidth : widget->sizeHint().height();
    // As a layout would: within the widget's own least and most height.
    return qBound(widget->minimumHeight(), qMax(0, wanted), widget->maximumHeight());
}

// The row that holds content height y (rows' own coordinates), clamped to the rows.
int VirtualList::firstRowAt(int y) const
{
    ensureTops();
    // Searches all tops but the total. With tops 0, 48, 108, y 50 first exceeds 108 at index 2,
    // giving row 1; a negative y gives -1 and clamps to 0.
    const auto it = std::upper_bound(m_tops.begin(), m_tops.end() - 1, y);
    return std::clamp(int(it - m_tops.begin()) - 1, 0, qMax(0, int(m_rows.size()) - 1));
}

QWidget *VirtualList::acquire(int kind)
{
    // Pooled widgets are reused last in, first out. New ones are parented to the viewport and
    // counted in m_made.
    QList<QWidget *> &pool = m_pool[kind];
    if (!pool.isEmpty())
        return pool.takeLast();
    QWidget *widget = m_delegate.create(kind);
    widget->setParent(viewport());
    ++m_made;
    m_kindOf.insert(widget, kind);
    return widget;
}

void VirtualList::release(const QString &key)
{
    QWidget *widget = m_bound.take(key);
    if (!widget)
        return;
    m_keyOf.remove(widget);
    m_needsBind.remove(key);
    m_needsMeasure.remove(key);
    // Hidden and kept as a child for reuse, not deleted.
    widget->hide();
    m_pool[m_kindOf.value(widget)].append(widget);
}

bool VirtualList::holdsFocus(const QWidget *row) const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == row || row->isAncestorOf(focus));
}

void VirtualList::layoutRows()
{
    // Binding, measuring and placing widgets can send events that come back here; the flag stops
    // re-entry.
    if (m_layingOut)
        return;
    m_layingOut = true;
    const int width = viewport()->width();
    const int view = viewport()->height();
    // A width change makes every measurement an estimate, and every bound row is measured again.
    if (width != m_measuredWidth) {
        // Heights measured at another width only estimate now.
        m_measured.clear();
        for (auto it = m_bound.constBegin(); it != m_bound.constEnd(); ++it)
            m_needsMeasure.insert(it.key());
        m_measuredWidth = width;
    }

    QScrollBar *bar = verticalScrollBar();
    int scroll = bar->value();
    ensureTops();
    // The first row in view stays where it is while rows above it change height.
    const int anchor = m_rows.isEmpty() ? -1 : firstRowAt(scroll - m_padTop);
    const int anchorDelta = anchor >= 0 ? scroll - (m_padTop + m_tops[anchor]) : 0;
    // A list scrolled to the very top stays there instead of following the anchor.
    const bool atTop = scroll == 0;

    // Signals are blocked so the range and value changes below do not call scrollContentsBy back.
    const QSignalBlocker blocker(bar);
    for (int pass = 0; pass < kMeasurePasses; ++pass) {
        ensureTops();
        const int total = contentHeight();
        bar->setRange(0, qMax(0, total - view));
        bar->setPageStep(qMax(1, view));
        scroll = bar->value();

        int first = 0;
        int last = -1;
        if (!m_rows.isEmpty() && width > 0 && view > 0) {
            // Half a view above and below stays bound, so short scrolls find their widgets ready.
            const int margin = view / 2;
            first = firstRowAt(scroll - margin - m_padTop);
            last = firstRowAt(scroll + view + margin - m_padTop);
        }
        const QList<QString> boundKeys = m_bound.keys();
        for (const QString &key : boundKeys) {
            const int index = m_indexByKey.value(key, -1);
            // A widget that holds the focus stays bound even out of range, so the focus is not
            // lost; it is still placed below.
            if ((index < first || index > last) && !holdsFocus(m_bound.value(key)))
                release(key);
        }

        bool heightsChanged = false;
        bool estimatesChanged = false;
        for (int i = first; i <= last; ++i) {
            const Row &row = m_rows[i];
            QWidget *widget = m_bound.value(row.key, nullptr);
            bool fresh = false;
            if (!widget) {
                widget = acquire(row.kind);
                m_bound.insert(row.key, widget);
                m_keyOf.insert(widget, row.key);
                fresh = true;
            }
            if (fresh || m_needsBind.contains(row.key)) {
                m_needsBind.remove(row.key);
                m_delegate.bind(widget, i);
            }
            const auto measured = m_measured.constFind(row.key);
            int height = 0;
            // A row is measured when fresh, marked, or never measured; its height also becomes the
            // estimate for its kind.
            if (fresh || m_needsMeasure.contains(row.key) || measured == m_measured.constEnd()) {
                m_needsMeasure.remove(row.key);
                height = measure(widget, width);
                m_measured.insert(row.key, height);
                if (m_kindHeight.value(row.kind, -1) != height) {
                    m_kindHeight.insert(row.kind, height);
                    estimatesChanged = true;
                }
            } else {
                height = *measured;
            }
            if (height != m_heights[i]) {
                m_heights[i] = height;
                heightsChanged = true;
            }
        }
        // A delegate estimate does not use kind heights, so unmeasured rows are re-estimated only
        // without one.
        if (estimatesChanged && !m_delegate.estimate)
            heightsChanged |= reestimate(width);
        // Stops once a pass changes no height, after four passes at most.
        if (!heightsChanged)
            break;
        m_topsDirty = true;
        ensureTops();
        // Keeps the anchor row's offset from the view's top, as taken before the passes.
        if (anchor >= 0 && anchor < m_rows.size() && !atTop) {
            bar->setRange(0, qMax(0, contentHeight() - view));
            bar->setValue(m_padTop + m_tops[anchor] + anchorDelta);
        }
    }

    scroll = bar->value();
    QList<QWidget *> ordered = shownWidgets();
    for (QWidget *widget : ordered) {
        const int index = m_indexByKey.value(m_keyOf.value(widget));
        // Each widget spans the full viewport width at its row's top, less the scroll.
        widget->setGeometry(0, m_padTop + m_tops[index] - scroll, width, m_heights[index]);
        // Widgets are shown only while the list is visible; showEvent lays them out again.
        if (!widget->isVisible() && isVisible())
            widget->show();
    }
    updateTabOrder(ordered);
    m_layingOut = false;
}

void VirtualList::updateTabOrder(const QList<QWidget *> &ordered)
{
    // Skips the chaining when the shown widgets and their order have not changed.
    if (ordered == m_lastOrder)
        return;
    for (int i = 1; i < ordered.size(); ++i)
        QWidget::setTabOrder(ordered[i - 1], ordered[i]);
    m_lastOrder = ordered;
}

void VirtualList::followFocus(QWidget *now)
{
    // Only focus that lands inside this list's viewport scrolls it.
    if (!now || !viewport()->isAncestorOf(now))
        return;
    for (auto it = m_bound.constBegin(); it != m_bound.constEnd(); ++it) {
        if (it.value() == now || it.value()->isAncestorOf(now)) {
            ensureRowVisible(m_indexByKey.value(it.key(), -1));
            return;
        }
    }
}

} // namespace ostrel
