/*
 * Builds the reader's top bar from three button kinds. The passage button paints its text, elided
 * to fit, with a drop-down arrow and a pill behind them. The toggle icon button paints a filled
 * circle while selected. The bar lays them out in a row and wires each click to a std::function
 * from Actions. Tooltips and accessible names are set in retranslate, which runs again when the
 * copy changes and whenever the panel or note state alters them. The overflow menu is rebuilt from
 * menuEntries on every open.
 */
#include "app/screens/reader/reader_app_bar.h"

#include "app/l10n/app_copy_scope.h"
#include "app/screens/reader/reader_layout.h"
#include "app/screens/reader/translation_button.h"
#include "app/theme/focus_ring.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/kit/icons.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace ostrel {

namespace {

constexpr double kPassageTextSize = 20;
constexpr int kPassageTextWeight = 600;
constexpr int kTapTarget = 48;
constexpr int kIconSize = 24;

// Turns an ARGB value into a colour with the given opacity, for the hover and press overlays.
QColor withAlpha(qint64 argb, double opacity)
{
    QColor color = argbColor(argb);
    color.setAlphaF(opacity);
    return color;
}

} // namespace

PassageButton::PassageButton(QWidget *parent) : KitButton(parent)
{
    setObjectName(QStringLiteral("reader-passage"));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kTapTarget);
    setFont(makeTextStyle(kPassageTextSize, kPassageTextWeight, 0).font(1.0));
}

QSize PassageButton::sizeHint() const
{
    // 12 padding, the text, the 24-wide arrow, then 12 more: text 100 wide asks for 148.
    return {fontMetrics().horizontalAdvance(text()) + 12 + 24 + 12, kTapTarget};
}

QSize PassageButton::minimumSizeHint() const
{
    // The button may shrink to one tap target; paintEvent then elides the text to fit.
    return {kTapTarget, kTapTarget};
}

void PassageButton::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Room for the text is the width less 12 on the left, 24 for the arrow and 4 to spare. At
    // width 200, a 300-wide text is elided to at most 160.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, width() - 12 - 24 - 4);
    const int textWidth = fontMetrics().horizontalAdvance(shown);
    // The pill hugs the text and arrow plus 8, but never exceeds the button. It sits 4 in from top
    // and bottom, so it is 40 high, and radius 20 rounds its ends fully. In the example above it
    // is min(200, 160 + 44) = 200 wide.
    const QRectF used(0, 4, std::min(width(), textWidth + 12 + 24 + 8), height() - 8);
    if (isDown() || underMouse()) {
        painter.setPen(Qt::NoPen);
        // Pressed shows a stronger overlay (0.12) than hover (0.08).
        painter.setBrush(withAlpha(theme.colors.onSurface, isDown() ? 0.12 : 0.08));
        painter.drawRoundedRect(used, 20, 20);
    }
    if (hasFocus())
        drawFocusRing(&painter, used, 20, focusRingColor(theme));
    painter.setPen(argbColor(theme.colors.onSurface));
    painter.setFont(font());
    painter.drawText(QRect(12, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter.setFont(materialIconFont(kIconSize));
    // The arrow is an icon-font glyph placed directly after the drawn text, not at the right edge.
    painter.drawText(QRect(12 + textWidth, 0, 24, height()), Qt::AlignCenter, QStringLiteral("arrow_drop_down"));
}

ToggleIconButton::ToggleIconButton(const QString &key, const QString &icon, QWidget *parent)
    : KitButton(parent), m_icon(icon)
{
    setObjectName(key);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setFixedSize(kTapTarget, kTapTarget);
}

void ToggleIconButton::setSelected(bool selected)
{
    // An unchanged state returns early, sparing a repaint and a needless accessibility update.
    if (selected == m_selected)
        return;
    m_selected = selected;
    // Screen readers learn the state from this description, since nothing else marks the button as
    // checked.
    setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
    update();
}

QSize ToggleIconButton::sizeHint() const
{
    return {kTapTarget, kTapTarget};
}

void ToggleIconButton::paintEvent(QPaintEvent *)
{
    const ColorSchemeData &colors = themeOf(this).colors;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset 4 on each side leaves a 40-wide circle centred in the 48 square.
    const QRectF circle = QRectF(rect()).adjusted(4, 4, -4, -4);
    painter.setPen(Qt::NoPen);
    if (m_selected) {
        painter.setBrush(argbColor(colors.primaryContainer));
        painter.drawEllipse(circle);
    }
    // The overlay is painted over the selected fill, so a selected button still darkens on hover
    // and press.
    if (isDown() || underMouse()) {
        painter.setBrush(withAlpha(colors.onSurface, isDown() ? 0.12 : 0.08));
        painter.drawEllipse(circle);
    }
    if (hasFocus())
        drawFocusRing(&painter, circle, circle.width() / 2, focusRingColor(themeOf(this)));
    painter.setPen(argbColor(m_selected ? colors.onPrimaryContainer : colors.onSurfaceVariant));
    painter.setFont(materialIconFont(kIconSize));
    painter.drawText(rect(), Qt::AlignCenter, m_icon);
}

ReaderAppBar::ReaderAppBar(Actions actions, QWidget *parent) : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("reader-app-bar"));
    // Bodies of the bar's texts use scale 1.0, not the user's text size.
    setFixedHeight(int(kReaderAppBarHeight));
    // The bar keeps its size whatever the user's text size.
    setFont(themeOf(this).text.bodyMedium.font(1.0));

    m_back = makeIconButton(QStringLiteral("reader-back"), QStringLiteral("arrow_back"), this);
    // A toggle like the note button's, shown selected while the books show: not one more left
    // arrow beside the back button and the panel's own ways back to its book list.
    m_panelToggle = new ToggleIconButton(QStringLiteral("reader-panel-toggle"), QStringLiteral("view_sidebar"), this);
    m_translations = new TranslationButton(this);
    m_passage = new PassageButton(this);
    m_home = makeIconButton(QStringLiteral("reader-home"), QStringLiteral("home"), this);
    m_note = new ToggleIconButton(QStringLiteral("reader-open-note"), QStringLiteral("edit_note"), this);
    m_menuButton = makeIconButton(QStringLiteral("reader-menu"), QStringLiteral("more_vert"), this);
    // Both stay hidden until setCanGoBack and setWide show them.
    m_back->hide();
    m_panelToggle->hide();

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);
    row->addWidget(m_back);
    row->addWidget(m_panelToggle);
    row->addSpacing(4);
    row->addWidget(m_translations);
    row->addSpacing(4);
    row->addWidget(m_passage, 1);
    row->addWidget(m_home);
    row->addWidget(m_note);
    row->addWidget(m_menuButton);

    // Wraps an action so a click does nothing when that action is unset. The function is copied at
    // connect time, so later changes to m_actions do not reach these buttons.
    const auto run = [](const std::function<void()> &action) {
        return [action] {
            if (action)
                action();
        };
    };
    connect(m_back, &QToolButton::clicked, this, run(m_actions.back));
    connect(m_panelToggle, &QAbstractButton::clicked, this, run(m_actions.togglePanel));
    connect(m_translations, &QAbstractButton::clicked, this, run(m_actions.toggleTranslations));
    connect(m_passage, &QAbstractButton::clicked, this, run(m_actions.openPicker));
    connect(m_home, &QToolButton::clicked, this, run(m_actions.home));
    connect(m_note, &QAbstractButton::clicked, this, run(m_actions.openNote));
    connect(m_menuButton, &QToolButton::clicked, this, &ReaderAppBar::openMenu);

    // Texts are set now and again whenever the copy changes; a theme change only repaints, since
    // each paintEvent reads the theme.
    retranslate();
    AppCopyScope::depend(this, [this](const AppCopy &) { retranslate(); });
    ThemeScope::depend(this, [this](const ThemeData &) { update(); });
}

void ReaderAppBar::setCanGoBack(bool canGoBack)
{
    m_back->setVisible(canGoBack);
}

void ReaderAppBar::setWide(bool wide, bool bookListHidden)
{
    // Selected means the book list shows, matching the tooltip retranslate picks.
    m_panelToggle->setVisible(wide);
    m_panelToggle->setSelected(!bookListHidden);
    // Only a change in the list's state alters the toggle's tooltip, so retranslate runs only
    // then.
    if (bookListHidden != m_bookListHidden) {
        m_bookListHidden = bookListHidden;
        retranslate();
    }
}

void ReaderAppBar::setPassage(const QString &text)
{
    m_passage->setText(text);
    m_passage->setAccessibleName(text);
    // The size hint depends on the text, so the layout must ask for it again.
    m_passage->updateGeometry();
    m_passage->update();
}

void ReaderAppBar::setNoteOpen(bool open)
{
    m_note->setSelected(open);
    // The note button's tooltip depends on its selected state, so the texts are set again.
    retranslate();
}

void ReaderAppBar::openMenu()
{
    // Built anew each time, so the read mark's entry says what a press would do now. Shown
    // without a nested event loop; it deletes itself once closed.
    if (m_menu)
        m_menu->close();
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("reader-menu-list"));
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    // With no menuEntries function the menu opens empty.
    const QList<MenuEntry> entries = m_actions.menuEntries ? m_actions.menuEntries() : QList<MenuEntry>{};
    for (const MenuEntry &entry : entries) {
        QAction *action = m_menu->addAction(entry.text);
        action->setObjectName(entry.key);
        action->setData(entry.value);
        // Each action carries its entry's value, which menuAction receives on a press.
        connect(action, &QAction::triggered, this, [this, value = entry.value] {
            if (m_actions.menuAction)
                m_actions.menuAction(value);
        });
    }
    // The button's bottom-right corner in screen coordinates; moving left by the menu's width
    // lines the menu's right edge up with the button's.
    const QPoint below = m_menuButton->mapToGlobal(QPoint(m_menuButton->width(), m_menuButton->height()));
    m_menu->popup(QPoint(below.x() - m_menu->sizeHint().width(), below.y()));
}

void ReaderAppBar::retranslate()
{
    const AppCopy copy = AppCopyScope::of(this);
    // Icon buttons say what they do to a screen reader as their tooltips say it.
    const auto name = [](QWidget *button, const QString &text) {
        button->setToolTip(text);
        button->setAccessibleName(text);
    };
    name(m_back, copy.back());
    name(m_panelToggle, m_bookListHidden ? copy.showBookList() : copy.hideBookList());
    m_passage->setToolTip(copy.chooseChapter());
    name(m_home, copy.home());
    name(m_note, m_note->isSelected() ? copy.closeNote() : copy.openNoteHere());
    name(m_menuButton, copy.menu());
}

// Fills the whole bar with the theme's surface colour; the buttons paint over it.
void ReaderAppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), argbColor(themeOf(this).colors.surface));
}

} // namespace ostrel
