/*
 * Builds the bar's row: a toggle button, a title that takes the spare width, and a close button.
 * The bar paints its own background and hairlines. setLabels and setBibleVisible both end in
 * refresh, which rewrites the icons, tooltips, accessible names and title from the stored labels
 * and state. setLineAbove only repaints. Each setter returns early when its value is unchanged.
 */
#include "app/widgets/kit/kit_button.h"
#include "app/widgets/reading/reading_workspace_bar.h"

#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/elided_label.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/reading/reading_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace ostrel {

namespace {

constexpr int kButtonWidth = 44;
constexpr int kIconSize = 20;

} // namespace

ReadingWorkspaceBar::ReadingWorkspaceBar(Labels labels, std::function<void()> onToggleBible,
                                         std::function<void()> onClose, QWidget *parent)
    : QWidget(parent), m_labels(std::move(labels))
{
    // The fixed height equals kReadingBarHeight, the height the workspace reserves for the bar.
    setFixedHeight(int(kReadingBarHeight));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The toggle's icon is set in refresh, because it depends on whether the Bible shows.
    m_toggle = makeButton(QStringLiteral("readingBibleToggle"), std::move(onToggleBible));
    m_title = new ElidedLabel;
    setTextStyleRole(m_title, TextStyleRole::labelLarge);
    m_close = makeButton(QStringLiteral("readingNoteClose"), std::move(onClose));
    m_close->setIcon(materialIcon(QStringLiteral("close")));
    row->addWidget(m_toggle);
    // Stretch factor 1 gives the title all the width left between the two buttons.
    row->addWidget(m_title, 1);
    row->addWidget(m_close);
    // This first refresh uses the default m_bibleVisible of true until the workspace calls
    // setBibleVisible.
    refresh();
}

QToolButton *ReadingWorkspaceBar::makeButton(const QString &key, std::function<void()> action)
{
    auto *button = new ToolButton;
    button->setObjectName(key);
    button->setAutoRaise(true);
    // Tab moves focus to the buttons, but a click does not take focus.
    button->setFocusPolicy(Qt::TabFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(kIconSize, kIconSize));
    // Compact: the kit's icon buttons are 44 square; these fit the 32-high bar.
    button->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; border-radius: 16px; min-width: %1px; "
                                         "max-width: %1px; min-height: %2px; max-height: %2px; }")
                              .arg(kButtonWidth)
                              .arg(int(kReadingBarHeight)));
    // The callback is moved into the connection; an empty std::function makes a click do nothing.
    connect(button, &QToolButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    return button;
}

void ReadingWorkspaceBar::setLabels(const Labels &labels)
{
    if (labels == m_labels)
        return;
    m_labels = labels;
    refresh();
}

void ReadingWorkspaceBar::setBibleVisible(bool visible)
{
    if (visible == m_bibleVisible)
        return;
    m_bibleVisible = visible;
    refresh();
}

void ReadingWorkspaceBar::setLineAbove(bool line)
{
    if (line == m_lineAbove)
        return;
    m_lineAbove = line;
    update();
}

QString ReadingWorkspaceBar::title() const
{
    return m_title->text();
}

void ReadingWorkspaceBar::refresh()
{
    m_toggle->setIcon(materialIcon(m_bibleVisible ? QStringLiteral("unfold_less") : QStringLiteral("menu_book")));
    // While the Bible shows, the toggle's tooltip and accessible name are hideBible; otherwise
    // they are showBible.
    const QString toggleTip = m_bibleVisible ? m_labels.hideBible : m_labels.showBible;
    m_toggle->setToolTip(toggleTip);
    m_toggle->setAccessibleName(toggleTip);
    m_close->setToolTip(m_labels.close);
    m_close->setAccessibleName(m_labels.close);
    m_title->setText(m_labels.title);
}

void ReadingWorkspaceBar::paintEvent(QPaintEvent *)
{
    // On the surface colour: this theme has no separate surface-container colour. Hairlines
    // part it from the note below and the Bible above, which share that colour.
    const ThemeData &theme = themeOf(this);
    QPainter painter(this);
    // The whole bar is filled because the widget paints its own background.
    painter.fillRect(rect(), argbColor(theme.colors.surface));
    const QColor line = argbColor(theme.divider.color);
    // The bottom hairline sits in the last pixel row and is always drawn; the top one is drawn
    // only with m_lineAbove set.
    painter.fillRect(QRect(0, height() - 1, width(), 1), line);
    if (m_lineAbove)
        painter.fillRect(QRect(0, 0, width(), 1), line);
}

} // namespace ostrel
