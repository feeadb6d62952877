/*
 * Builds the tab row. Each addTab makes a TabButton inside a strip widget held by a scroll area,
 * between two stretch items that stay at the two ends of the row layout. Clicks, and Left, Right,
 * Home and End keys (caught by an event filter on each tab), all go through select. select checks
 * exactly one tab, scrolls it into view and emits currentChanged only when the index moves.
 * updateMode switches between tabs sharing the width and tabs at their own width with the edge
 * stretches centring them. It runs on each addTab and each show, and after the first show also
 * whenever the text scale changes.
 */
#include "app/widgets/kit/tab_bar.h"

#include "app/theme/text_scale_scope.h"
#include "app/theme/text_style.h"
#include "app/theme/theme_roles.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/kit/kit_button.h"
#include "app/widgets/kit/sideways_wheel.h"
#include "app/widgets/text_scale.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>

namespace ostrel {

namespace {

// Added on each side of the label in sizeHint: a label 60 wide asks for 92.
constexpr int kTabPadding = 16;
constexpr double kLabelSize = 14;
constexpr int kLabelWeight = 500;

// One tab: its label, and the indicator beneath it while selected.
class TabButton : public KitButton {
public:
    // Auto-exclusivity is off because the bar checks and unchecks every tab itself in select. With
    // Tab focus only, a click selects a tab without focusing it. WA_Hover gives the repaints that
    // keep the hover veil in step with the mouse.
    explicit TabButton(QWidget *parent) : KitButton(parent)
    {
        setCheckable(true);
        setAutoExclusive(false);
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        followTextStyle(this, [](const ThemeData &theme) {
            return makeTextStyle(kLabelSize, kLabelWeight, theme.colors.onSurfaceVariant);
        });
    }

    QSize sizeHint() const override
    {
        // The height is always the bar's; only the width follows the label, so setTabText must
        // call updateGeometry.
        return {fontMetrics().horizontalAdvance(text()) + 2 * kTabPadding, TabBar::kHeight};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Left empty, so a click never flips the checked state on its own; clicked still fires and the
    // bar's handler calls select, which sets every tab's state.
    void nextCheckState() override
    {
        // Selection is the bar's to set: a click on the selected tab keeps it selected.
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const ThemeData &theme = themeOf(this);
        const QColor primary = argbColor(theme.colors.primary);
        // The veil is 12% while pressed and 8% on hover, tinted with the primary colour on the
        // selected tab.
        if (underMouse() || isDown()) {
            QColor veil = isChecked() ? primary : argbColor(theme.colors.onSurface);
            veil.setAlphaF(isDown() ? 0.12f : 0.08f);
            painter.fillRect(rect(), veil);
        }
        painter.setPen(isChecked() ? primary : palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, text());
        if (isChecked())
            painter.fillRect(QRect(0, height() - TabBar::kIndicatorThickness, width(), TabBar::kIndicatorThickness),
                             primary);
        // The ring is inset by a pixel and ends above the indicator, so the 2-pixel pen does not
        // cover the selected tab's underline.
        if (hasFocus()) {
            painter.setPen(QPen(primary, 2));
            painter.drawRect(rect().adjusted(1, 1, -2, -2 - TabBar::kIndicatorThickness));
        }
    }
};

} // namespace

// widgetResizable lets the strip fill the area's width while the tabs fit; both scroll bars stay
// hidden.
TabBar::TabBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tab-bar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_area = new QScrollArea(this);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setWidgetResizable(true);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->viewport()->setAutoFillBackground(false);
    scrollSidewaysByWheel(m_area);
    m_strip = new QWidget;
    m_strip->setAutoFillBackground(false);
    m_row = new QHBoxLayout(m_strip);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    // Two stretches, at layout index 0 and at the last index. Tabs are inserted between them, so
    // tab i sits at layout index i + 1, which updateMode relies on.
    m_row->addStretch(0);
    m_row->addStretch(0);
    m_area->setWidget(m_strip);
    layout->addWidget(m_area);
}

int TabBar::addTab(const QString &key, const QString &label)
{
    auto *tab = new TabButton(m_strip);
    tab->setObjectName(key);
    tab->setText(label);
    tab->installEventFilter(this);
    const int index = int(m_tabs.size());
    m_tabs.append(tab);
    // Inserted before the trailing stretch, so it follows the tabs already there.
    m_row->insertWidget(m_row->count() - 1, tab);
    // The index is captured by value and matches the tab's place in m_tabs, since tabs are only
    // appended.
    connect(tab, &QAbstractButton::clicked, this, [this, index] { select(index, false); });
    // The first tab added becomes current and emits currentChanged(0).
    if (m_current < 0)
        select(0, false);
    updateMode();
    return index;
}

void TabBar::setTabText(int index, const QString &label)
{
    if (QAbstractButton *button = tab(index)) {
        button->setText(label);
        // Makes the layout ask again for the sizeHint of the new label width.
        button->updateGeometry();
    }
}

void TabBar::setCurrentIndex(int index)
{
    select(index, false);
}

// An out-of-range index does nothing. The check states are set even for the current index, so a
// click on the selected tab leaves it checked; the signal fires only on a real change.
void TabBar::select(int index, bool focus)
{
    if (index < 0 || index >= count())
        return;
    for (int i = 0; i < count(); ++i)
        m_tabs[i]->setChecked(i == index);
    if (focus)
        m_tabs[index]->setFocus(Qt::TabFocusReason);
    m_area->ensureWidgetVisible(m_tabs[index], 0, 0);
    if (index == m_current)
        return;
    m_current = index;
    emit currentChanged(index);
}

void TabBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Subscribes to text-scale changes once, on the first show; m_following stops a second
    // subscription on each later show.
    if (!m_following) {
        m_following = true;
        TextScaleScope::depend(this, [this](const TextScale &) { updateMode(); });
    }
    updateMode();
}

void TabBar::updateMode()
{
    m_scrollable = largeTabText(this);
    // Full width: the tabs share it. Scrolling: they keep their own width, centred.
    const int edgeStretch = m_scrollable ? 1 : 0;
    m_row->setStretch(0, edgeStretch);
    m_row->setStretch(m_row->count() - 1, edgeStretch);
    for (int i = 0; i < count(); ++i) {
        // i + 1 skips the leading stretch. When the width is shared, every tab has stretch 1 and
        // expands; when scrolling, the tabs are fixed and the edges take the slack.
        m_row->setStretch(i + 1, m_scrollable ? 0 : 1);
        m_tabs[i]->setSizePolicy(m_scrollable ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

// Only key presses on a tab are handled. In right-to-left layouts Left and Right swap, so the
// arrow moves visually. A move past an end (Left on tab 0 in left-to-right gives -1) and any other
// key go on to QWidget::eventFilter.
bool TabBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int from = int(m_tabs.indexOf(static_cast<QAbstractButton *>(watched)));
        if (from >= 0) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            int to = -1;
            switch (key->key()) {
            case Qt::Key_Left:
                to = from + (rtl ? 1 : -1);
                break;
            case Qt::Key_Right:
                to = from + (rtl ? -1 : 1);
                break;
            case Qt::Key_Home:
                to = 0;
                break;
            case Qt::Key_End:
                to = count() - 1;
                break;
            default:
                break;
            }
            if (to >= 0 && to < count()) {
                select(to, true);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ostrel
