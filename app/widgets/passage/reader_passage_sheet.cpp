/*
 * Wraps a ReaderPassagePanel in a bottom-sheet widget whose height follows its top-level window
 * and the on-screen keyboard. The constructor nests the panel in a named body inside an outer
 * layout, and routes the panel's choose, close and chapter-grid callbacks back into the sheet.
 * fitToWindow recomputes the body's maximum height and the keyboard margin, then asks the
 * enclosing overlay to lay out again. Choosing or closing sets m_closing before the overlay goes,
 * so the back guard and the deferred focus step both stand aside.
 */
#include "app/widgets/passage/reader_passage_sheet.h"

#include "app/widgets/keyboard_scope.h"
#include "app/widgets/kit/back_request.h"
#include "app/widgets/kit/modal_overlay.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/passage/passage_rules.h"

#include <QEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace ostrel {

ReaderPassageSheet::ReaderPassageSheet(QString bookId, int chapter, ReaderPassagePanel::OnSelected onSelected,
                                       BibleService *bible, QWidget *parent)
    : QWidget(parent), m_onSelected(std::move(onSelected))
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("reader-passage-sheet"));
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    // The panel's third callback keeps m_showingChapters in step; allowBack reads it to decide
    // whether back returns to the book list.
    m_panel = new ReaderPassagePanel(
        std::move(bookId), chapter, [this](const BookMeta &book, int n) { choose(book, n); }, [this] { close(); },
        [this](bool showingChapters) { m_showingChapters = showingChapters; }, bible, m_body);
    bodyLayout->addWidget(m_panel);
    m_layout->addWidget(m_body);

    // Each back request runs allowBack first; a false result keeps the sheet open.
    setBackGuard(this, [this] { return allowBack(); });
    KeyboardScope::depend(this, [this](const KeyboardState &) { fitToWindow(); });
    // While the sheet has no parent, window() is the sheet itself, so the height is worked out for
    // a window height of 0 until a ParentChange or Show refits it.
    fitToWindow();
}

ModalOverlay *ReaderPassageSheet::open(QWidget *from, QString bookId, int chapter,
                                       ReaderPassagePanel::OnSelected onSelected, BibleService *bible)
{
    OverlayHost *host = OverlayHost::of(from);
    // With no overlay host above `from`, no sheet is built and the caller gets null.
    if (!host)
        return nullptr;
    SheetOptions options;
    options.scrollControlled = true;
    options.showDragHandle = true;
    return host->openSheet(new ReaderPassageSheet(std::move(bookId), chapter, std::move(onSelected), bible), options);
}

QSize ReaderPassageSheet::sizeHint() const
{
    // The hint's height is the body height plus the keyboard inset, matching the bottom margin set
    // in fitToWindow; for example, 520.4 + 300 rounds to 820.
    return QSize(QWidget::sizeHint().width(), int(std::lround(m_height + m_keyboard)));
}

bool ReaderPassageSheet::event(QEvent *event)
{
    // Placed in a window (the sheet's overlay): size for it and follow its height.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        fitToWindow();
    if (event->type() == QEvent::Show && !m_keyboardPlaced) {
        // Once the sheet stands: the keyboard where the step starts (after the overlay took it).
        m_keyboardPlaced = true;
        // A zero-length timer moves focus after the event loop regains control; the check skips it
        // if the sheet was hidden or a choice or close began in between.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !m_closing)
                m_panel->focusStep();
        });
    }
    return QWidget::event(event);
}

bool ReaderPassageSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        fitToWindow();
    return QWidget::eventFilter(watched, event);
}

void ReaderPassageSheet::fitToWindow()
{
    QWidget *top = window();
    // The event filter moves with the window: the old window stops reporting resizes and the new
    // one starts, unless the sheet is its own window.
    if (top != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = top;
        if (top != this)
            top->installEventFilter(this);
    }
    const double keyboard = keyboardInset(this);
    const double height = passageSheetHeight(top == this ? 0 : top->height(), keyboard);
    // Exactly equal values return early, so repeated resizes of the same size do not relayout the
    // overlay.
    if (height == m_height && keyboard == m_keyboard)
        return;
    m_height = height;
    m_keyboard = keyboard;
    // The body may be squeezed where the window cannot hold it with the sheet's handle.
    m_body->setMaximumHeight(int(std::lround(height)));
    // The keyboard inset becomes the bottom margin, which lifts the body above the keyboard.
    m_layout->setContentsMargins(0, 0, 0, int(std::lround(keyboard)));
    updateGeometry();
    if (ModalOverlay *overlay = ModalOverlay::of(this))
        overlay->layoutPanel();
}

bool ReaderPassageSheet::allowBack()
{
    // While closing, or on the book list, back is allowed and the sheet closes.
    if (m_closing || !m_showingChapters)
        return true;
    // Back from the chapter grid is a step back to the books.
    m_panel->showBooks();
    m_showingChapters = false;
    return false;
}

void ReaderPassageSheet::choose(const BookMeta &book, int chapter)
{
    m_closing = true;
    // The sheet goes first; then the reader moves. This widget goes with the sheet, later.
    const ReaderPassagePanel::OnSelected onSelected = m_onSelected;
    const PassageChoice choice{book, chapter};
    closeOverlay(this, choice);
    if (onSelected)
        onSelected(choice.book, choice.chapter);
}

void ReaderPassageSheet::close()
{
    // Set before dismissing so a back request or the pending focus step during dismissal does
    // nothing.
    m_closing = true;
    dismissOverlay(this);
}

} // namespace ostrel
