/*
 * Builds a sideways-scrolling row of checkable tool cells and a colour-style button. Each cell
 * click calls the matching host action, then refresh() redraws every cell from m_style and m_tool,
 * which only the host changes through the setters. Theme changes re-run refresh() and copy changes
 * re-run retranslate(). The style button opens a colour sheet on the nearest OverlayHost and hands
 * the answer to onColor.
 */
#include "app/widgets/kit/kit_button.h"
#include "app/widgets/note/note_format_bar.h"

#include "app/core/async.h"
#include "app/l10n/app_copy_scope.h"
#include "app/theme/theme_applier.h"
#include "app/widget_tree/alive.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/kit/sideways_wheel.h"
#include "app/widgets/note/note_color_sheet.h"
#include "app/widgets/note/note_style_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>

namespace ostrel {

namespace {

constexpr char kIconProperty[] = "noteIcon";

// Components come out as integers 0..255, alpha included, in the order a style-sheet rgba() takes
// them.
QString css(qint64 argb)
{
    const QColor c = argbColor(argb);
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

} // namespace

NoteFormatBar::NoteFormatBar(const NoteStyle &style, NoteTool tool, bool compact, Actions actions, QWidget *parent)
    : QWidget(parent), m_style(style), m_tool(tool), m_compact(compact), m_actions(std::move(actions)),
      m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("note-toolbar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    // The scroll area, its viewport and the content widget stay transparent, so the fill from
    // paintEvent shows behind the cells.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scrollSidewaysByWheel(m_scroll);
    outer->addWidget(m_scroll);

    auto *content = new QWidget;
    m_row = new QHBoxLayout(content);
    m_row->setContentsMargins(4, 0, 4, 0);
    m_row->setSpacing(0);
    // Each tool cell gets its own closure over its tool. Without onTool a click changes nothing,
    // and the refresh after it puts the cell's checked state back.
    const auto choose = [this](NoteTool tool) {
        return [this, tool] {
            if (m_actions.onTool)
                m_actions.onTool(tool);
        };
    };
    m_keyboard = addButton(QStringLiteral("note-keyboard"), QStringLiteral("keyboard"), choose(NoteTool::text));
    m_pen = addButton(QStringLiteral("note-pen"), QStringLiteral("edit"), choose(NoteTool::pen));
    m_highlighter =
        addButton(QStringLiteral("note-highlighter"), QStringLiteral("highlight"), choose(NoteTool::highlighter));
    m_eraser = addButton(QStringLiteral("note-eraser"), QStringLiteral("auto_fix_normal"), choose(NoteTool::eraser));
    m_styleButton = new NoteStyleButton;
    m_styleButton->setObjectName(QStringLiteral("note-style"));
    // The style button skips addButton and its refresh: the chosen colour comes back only when the
    // host calls setStyle.
    connect(m_styleButton, &QAbstractButton::clicked, this,
            [this] { fireAndForget(showStyle(), QStringLiteral("Note colours: ")); });
    m_row->addWidget(m_styleButton);
    m_underline = addButton(QStringLiteral("note-underline"), QStringLiteral("format_underlined"), [this] {
        if (m_actions.onUnderline)
            m_actions.onUnderline();
    });
    m_photo = addButton(QStringLiteral("note-photo"), QStringLiteral("add_photo_alternate"), [this] {
        if (m_actions.onPhoto)
            m_actions.onPhoto();
    });
    // A host without photos (the note pane beside the reader) gets no photo button.
    if (!m_actions.onPhoto)
        m_photo->hide();
    m_undo = addButton(QStringLiteral("note-undo-ink"), QStringLiteral("undo"), [this] {
        if (m_actions.onUndo)
            m_actions.onUndo();
    });
    // The stretch after the last cell keeps the cells packed to the left when the bar is wider
    // than they are.
    m_row->addStretch(1);
    m_scroll->setWidget(content);

    ThemeScope::depend(this, [this](const ThemeData &) { refresh(); });
    AppCopyScope::depend(this, [this](const AppCopy &copy) { retranslate(copy); });
    // Both also run directly here, so the bar starts with its tips and cell states set.
    retranslate(AppCopyScope::of(this));
    refresh();
}

QToolButton *NoteFormatBar::addButton(const QString &key, const QString &icon, std::function<void()> action)
{
    // Every cell is checkable so that its checked state can show the active tool or underline. It
    // keeps its icon name in kIconProperty so refresh() can repaint the icon in the state's
    // colour. Its size is always the compact height, also in the taller bar.
    auto *button = new ToolButton;
    button->setObjectName(key);
    button->setProperty(kIconProperty, icon);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setFixedSize(kCellWidth, kCompactHeight);
    // A cell shows the host's state: after a click it shows whatever the host made of it.
    connect(button, &QToolButton::clicked, this, [this, action = std::move(action)] {
        // The action may destroy the bar, so the guard runs refresh() only if the bar still
        // exists. refresh() also undoes the toggle the click made and shows only the host's state.
        const QPointer<NoteFormatBar> alive(this);
        action();
        if (alive)
            refresh();
    });
    m_row->addWidget(button);
    return button;
}

void NoteFormatBar::setStyle(const NoteStyle &style)
{
    // An equal value returns without a refresh; each of the three setters does the same.
    if (style == m_style)
        return;
    m_style = style;
    refresh();
}

void NoteFormatBar::setTool(NoteTool tool)
{
    if (tool == m_tool)
        return;
    m_tool = tool;
    refresh();
}

void NoteFormatBar::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    refresh();
}

void NoteFormatBar::refresh()
{
    setFixedHeight(m_compact ? kCompactHeight : kHeight);
    m_scroll->setObjectName(m_compact ? QStringLiteral("note-format-compact") : QString());

    const ThemeData &theme = themeOf(this);
    // A theme whose primaryContainer is 0 falls back to primary and onPrimary, so selected cells
    // always have a colour pair.
    const qint64 selectedBackground = theme.colors.primaryContainer ? theme.colors.primaryContainer : theme.colors.primary;
    const qint64 selectedForeground =
        theme.colors.primaryContainer ? theme.colors.onPrimaryContainer : theme.colors.onPrimary;
    // Each cell's own sheet: it wins over the kit's icon-button rule, whose size it replaces.
    const QString sheet = QStringLiteral("QToolButton { padding: 0px; border-radius: 20px; min-width: %1px; "
                                         "max-width: %1px; min-height: %2px; max-height: %2px; }"
                                         "QToolButton:checked { background: %3; }")
                              .arg(kCellWidth)
                              .arg(kCompactHeight)
                              .arg(css(selectedBackground));
    // Photo and undo are never shown as selected: a click on them checks the cell, and the refresh
    // after it unchecks it again.
    const std::pair<QToolButton *, bool> states[] = {
        {m_keyboard, m_tool == NoteTool::text},
        {m_pen, m_tool == NoteTool::pen},
        {m_highlighter, m_tool == NoteTool::highlighter},
        {m_eraser, m_tool == NoteTool::eraser},
        {m_underline, m_style.underline},
        {m_photo, false},
        {m_undo, false},
    };
    for (const auto &[button, selected] : states) {
        // Every cell gets the same sheet, and it is set again only when it differs, so a repeated
        // refresh does not restyle each cell.
        if (button->styleSheet() != sheet)
            button->setStyleSheet(sheet);
        button->setChecked(selected);
        const qint64 color = selected ? selectedForeground : theme.colors.onSurfaceVariant;
        button->setIcon(materialIcon(button->property(kIconProperty).toString(), argbColor(color)));
    }
    // The style button shows the current typing colour; an empty value is passed on as it stands.
    m_styleButton->setColorValue(m_style.colorValue);
    update();
}

void NoteFormatBar::retranslate(const AppCopy &copy)
{
    const std::pair<QWidget *, QString> tips[] = {
        {m_keyboard, copy.typeTool()},        {m_pen, copy.penTool()},
        {m_highlighter, copy.highlightTool()}, {m_eraser, copy.eraserTool()},
        {m_styleButton, copy.verseColor()},   {m_underline, copy.underlineTool()},
        {m_photo, copy.photoTool()},          {m_undo, copy.undoStroke()},
    };
    for (const auto &[button, tip] : tips) {
        // The same text is both the tooltip and the accessible name, and both follow each copy
        // change.
        button->setToolTip(tip);
        button->setAccessibleName(tip);
    }
}

void NoteFormatBar::paintEvent(QPaintEvent *)
{
    const ColorSchemeData &colors = themeOf(this).colors;
    QPainter painter(this);
    // When surfaceContainerHighest is 0, the bar is filled with surface instead.
    painter.fillRect(rect(), argbColor(colors.surfaceContainerHighest ? colors.surfaceContainerHighest : colors.surface));
}

QCoro::Task<> NoteFormatBar::showStyle()
{
    // Without an overlay host no sheet can open, and the click does nothing.
    OverlayHost *host = OverlayHost::of(this);
    if (!host)
        co_return;
    // The bar may be destroyed while the sheet is open; the guard stops the code after co_await
    // from touching it.
    const Alive alive(this);
    auto *sheet = new NoteColorSheet(m_style.colorValue);
    auto answer = host->showSheet<NoteColorChoice>(sheet);
    const std::optional<NoteColorChoice> choice = co_await answer;
    // A sheet dismissed without a choice sends nothing. A choice whose colorValue is empty is the
    // clear choice and is passed on as empty.
    if (!alive || !choice)
        co_return;
    if (m_actions.onColor)
        m_actions.onColor(choice->colorValue);
}

} // namespace ostrel
