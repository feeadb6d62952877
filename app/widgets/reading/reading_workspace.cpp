/*
 * Places the two host panes, a 1-pixel divider and the bar by hand with setGeometry rather than
 * through a layout. It recomputes on each resize, each Bible toggle and each keyboard change, with
 * the rules taken from reading_layout. Each host pane is wrapped once in a zero-margin column, so
 * replaceNotes can swap the note widget inside its wrapper without any geometry being recomputed.
 */
#include "app/widgets/reading/reading_workspace.h"

#include "app/theme/theme_roles.h"
#include "app/widgets/keyboard_scope.h"
#include "app/widgets/reading/reading_layout.h"

#include <QVBoxLayout>

#include <cmath>

namespace ostrel {

namespace {

// The wrapper carries the key and holds its child at the full size of the wrapper.
QWidget *wrap(QWidget *child, const QString &key, QWidget *parent)
{
    auto *pane = new QWidget(parent);
    pane->setObjectName(key);
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(child);
    return pane;
}

} // namespace

ReadingWorkspace::ReadingWorkspace(QWidget *bible, QWidget *notes, bool bibleVisible, Labels labels,
                                   Actions actions, QWidget *parent)
    : QWidget(parent), m_bible(bible), m_notes(notes), m_biblePane(wrap(bible, QStringLiteral("readingBiblePane"), this)),
      m_notesPane(wrap(notes, QStringLiteral("readingNotesPane"), this)), m_divider(new QWidget(this)),
      m_bar(new ReadingWorkspaceBar(std::move(labels), std::move(actions.onToggleBible), std::move(actions.onClose), this)),
      m_bibleVisible(bibleVisible)
{
    setObjectName(QStringLiteral("readingWorkspace"));
    setThemeRole(m_divider, ThemeRole::vDivider);
    m_bar->setBibleVisible(bibleVisible);
    // The keyboard scope calls back on each keyboard change, since a keyboard alters both the
    // layout choice and the stacked heights.
    KeyboardScope::depend(this, [this](const KeyboardState &) { relayout(); });
    // This first pass places the panes before any resize event arrives.
    relayout();
}

void ReadingWorkspace::setBibleVisible(bool visible)
{
    if (visible == m_bibleVisible)
        return;
    m_bibleVisible = visible;
    m_bar->setBibleVisible(visible);
    relayout();
}

void ReadingWorkspace::setLabels(const Labels &labels)
{
    m_bar->setLabels(labels);
}

QWidget *ReadingWorkspace::replaceNotes(QWidget *notes)
{
    QWidget *old = m_notes;
    // replaceWidget returns the layout item that held the old widget; only that item is deleted
    // here, and the old widget stays with the caller.
    delete m_notesPane->layout()->replaceWidget(old, notes);
    m_notes = notes;
    // A widget moved into a pane that is already shown stays hidden until it is shown explicitly.
    notes->show();
    return old;
}

void ReadingWorkspace::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Places the same widgets for either layout; nothing is made again.
void ReadingWorkspace::relayout()
{
    const int width = this->width();
    const int height = this->height();
    const bool keyboard = keyboardUp(this);
    m_sideBySide = useSideBySide(width, height, keyboard);

    if (m_sideBySide) {
        int left = 0;
        if (m_bibleVisible) {
            // For example, width 1101 gives a Bible 500 wide, the divider at x 500, and the note
            // column from x 501 with width 600.
            const int bibleWidth = int(std::round(sideBySideBibleWidth(width)));
            m_biblePane->setGeometry(0, 0, bibleWidth, height);
            m_divider->setGeometry(bibleWidth, 0, 1, height);
            left = bibleWidth + 1;
        }
        m_biblePane->setVisible(m_bibleVisible);
        m_divider->setVisible(m_bibleVisible);
        // With a keyboard up, side by side drops the bar entirely and the note pane takes the full
        // height.
        const int barHeight = keyboard ? 0 : int(kReadingBarHeight);
        m_bar->setVisible(!keyboard);
        m_bar->setLineAbove(false);
        m_bar->setGeometry(left, 0, width - left, barHeight);
        m_notesPane->setGeometry(left, barHeight, width - left, height - barHeight);
        return;
    }

    const StackedLayout stacked = stackedLayout(height, m_bibleVisible, keyboard);
    const int bibleHeight = int(std::round(stacked.bibleHeight));
    m_divider->hide();
    // A Bible height of 0 after rounding hides the pane; its geometry is still set so that it is
    // placed when it returns.
    m_biblePane->setVisible(bibleHeight > 0);
    m_biblePane->setGeometry(0, 0, width, bibleHeight);
    const int barHeight = stacked.showBar ? int(kReadingBarHeight) : 0;
    m_bar->setVisible(stacked.showBar);
    // The top hairline is drawn only where the bar sits directly under the Bible pane.
    m_bar->setLineAbove(bibleHeight > 0);
    m_bar->setGeometry(0, bibleHeight, width, barHeight);
    const int notesTop = bibleHeight + barHeight;
    // The clamp applies only when the window is lower than the bar: at height 20 the note pane
    // would otherwise be −12 high.
    m_notesPane->setGeometry(0, notesTop, width, std::max(0, height - notesTop));
}

} // namespace ostrel
