/*
 * Builds the passage panel as a stacked layout of two steps and keeps it in line with a few state
 * fields: m_forceBooks, m_browsedBook, m_bookId, m_chapter and m_query. chapterBook derives from
 * them which book's grid, if any, should show, and rebuild makes the widgets match. rebuild also
 * swaps the grid when the book changes and moves the one close button to the visible title bar.
 * The book step's widgets are built lazily by ensureBookStep, so code touching them tests m_list
 * first. Language, theme, text scale and the service's changed signal feed retranslate, restyle
 * and reloadBooks.
 */
#include "app/widgets/passage/reader_passage_panel.h"

#include "app/l10n/app_copy_scope.h"
#include "app/services/bible/bible_service.h"
#include "app/theme/text_scale_scope.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/elided_label.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/passage/book_list.h"
#include "app/widgets/passage/book_strip.h"
#include "app/widgets/passage/chapter_grid.h"
#include "app/widgets/passage/passage_rules.h"
#include "app/widget_tree/retire.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ostrel {

namespace {

// Both title bars share this height. The card is placed 32 from the step's left edge, while the
// strip is laid from 0.
constexpr int kTitleBarHeight = 48;
constexpr int kCardLeft = 32;
constexpr double kCardRadius = 16;
constexpr double kShadowOpacity = 0.28;

// The card that holds the chapter grid: the highest surface container, its left corners
// rounded, raised over the strip.
class ChapterCard : public QWidget {
public:
    using QWidget::QWidget;

    // Traces from the top-right corner leftwards along the top, a quarter arc at top-left, down
    // the left side, a quarter arc at bottom-left, then back along the bottom. The right corners
    // stay square.
    static QPainterPath shape(const QRectF &rect)
    {
        QPainterPath path;
        path.moveTo(rect.right(), rect.top());
        path.lineTo(rect.left() + kCardRadius, rect.top());
        path.arcTo(QRectF(rect.left(), rect.top(), 2 * kCardRadius, 2 * kCardRadius), 90, 90);
        path.lineTo(rect.left(), rect.bottom() - kCardRadius);
        path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * kCardRadius, 2 * kCardRadius, 2 * kCardRadius), 180, 90);
        path.lineTo(rect.right(), rect.bottom());
        path.closeSubpath();
        return path;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QColor fill = argbColor(themeOf(this).colors.surfaceContainerHighest);
        QPainter painter(this);
        // Smoothed only where the corners are: the rest is a plain rectangle.
        const int corners = int(kCardRadius);
        // Fills everything right of the 16-wide corner band without smoothing. It then clips to
        // that band and fills the rounded path there, so only the band is antialiased.
        painter.fillRect(rect().adjusted(corners, 0, 0, 0), fill);
        painter.setClipRect(QRect(0, 0, corners, height()));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(shape(QRectF(rect())), fill);
    }
};

// The strip on the left and the card over it, the card's shadow falling on the strip.
class ChapterStep : public QWidget {
public:
    // Reparents both children into the step. raise stacks the card above the strip, so wherever
    // they overlap the card is painted on top.
    ChapterStep(BookStrip *strip, ChapterCard *card, QWidget *parent) : QWidget(parent), m_strip(strip), m_card(card)
    {
        setObjectName(QStringLiteral("panel-chapter-step"));
        strip->setParent(this);
        card->setParent(this);
        card->raise();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        m_strip->setGeometry(0, 0, BookStrip::kWidth, height());
        // The card takes everything right of kCardLeft; for a step narrower than 32 its width is
        // held at 0 rather than going negative.
        m_card->setGeometry(kCardLeft, 0, std::max(0, width() - kCardLeft), height());
    }

    void paintEvent(QPaintEvent *) override
    {
        // Elevation 3: a soft shadow around the card's rounded edge, black at 28 % at most.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF card = m_card->geometry();
        // Only the edge shows: the opaque card covers its own area but its two rounded corners,
        // and blending six shadows under all of it was most of the panel's painting.
        if (argbColor(themeOf(this).colors.surfaceContainerHighest).alpha() == 255) {
            // With an opaque card, the clip first removes the card except its left 16-wide band,
            // then the band's middle between the corners. The shadow is then painted only outside
            // the card and behind the two rounded corners. A translucent card keeps the full clip.
            const QRect whole = m_card->geometry();
            QRegion visible(rect());
            visible -= whole.adjusted(int(kCardRadius), 0, 0, 0);
            visible -= whole.adjusted(0, int(kCardRadius), 0, -int(kCardRadius));
            painter.setClipRegion(visible);
        }
        constexpr int kSteps = 6;
        // Paints from the widest spread inwards, alpha growing as the spread shrinks. For i = 6,
        // share is 1/7 and alpha 0.28 × (1/49) / 2.5 ≈ 0.0023; for i = 1, share is 6/7 and alpha ≈
        // 0.082. Each layer is shifted down 1 and not spread to the right, so the shadow shows
        // more below and at the left.
        for (int i = kSteps; i >= 1; --i) {
            const double spread = i;
            const double share = 1.0 - double(i) / (kSteps + 1);
            QColor shadow(Qt::black);
            shadow.setAlphaF(kShadowOpacity * share * share / 2.5);
            painter.fillPath(ChapterCard::shape(card.adjusted(-spread, -spread + 1, 0, spread + 1)), shadow);
        }
    }

private:
    BookStrip *m_strip;
    ChapterCard *m_card;
};

// Fixes the bar's height and returns a row with the given left margin and 4 on the right; callers
// add the title and, later, the close button to it.
QHBoxLayout *titleBar(QWidget *bar, int left)
{
    bar->setFixedHeight(kTitleBarHeight);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(left, 0, 4, 0);
    row->setSpacing(4);
    return row;
}

} // namespace

ReaderPassagePanel::ReaderPassagePanel(QString bookId, int chapter, OnSelected onSelected, OnClose onClose,
                                       OnStepChanged onStepChanged, BibleService *bible, QWidget *parent)
    : QWidget(parent),
      m_bible(bible),
      m_bookId(std::move(bookId)),
      m_chapter(chapter),
      m_onSelected(std::move(onSelected)),
      m_onClose(std::move(onClose)),
      m_onStepChanged(std::move(onStepChanged))
{
    setObjectName(QStringLiteral("reader-passage-panel"));
    m_steps = new QStackedLayout(this);
    // The chapter step first: it is what a panel opened on a passage shows, and the book
    // step's content is made only when the books are first shown.
    m_steps->addWidget(makeChapterStep());
    m_bookStep = new QWidget(this);
    m_bookStep->setObjectName(QStringLiteral("panel-book-step"));
    m_steps->addWidget(m_bookStep);
    // The close button exists only with an onClose. It belongs to no bar of its own: rebuild adds
    // it to whichever title bar is showing.
    if (m_onClose) {
        m_close = makeIconButton(QStringLiteral("reader-passage-sheet-close"), QStringLiteral("close"), this);
        connect(m_close, &QToolButton::clicked, this, [this] {
            if (m_onClose)
                m_onClose();
        });
    }

    // Applied once now, then again whenever the language, theme or text scale scope changes.
    retranslate(AppCopyScope::of(this));
    AppCopyScope::depend(this, [this](const AppCopy &copy) { retranslate(copy); });
    ThemeScope::depend(this, [this](const ThemeData &) { restyle(); });
    TextScaleScope::depend(this, [this](const TextScale &) { restyle(); });
    // reloadBooks also performs the first rebuild, which is what picks the opening step.
    connect(m_bible, &BibleService::changed, this, &ReaderPassagePanel::reloadBooks);
    reloadBooks();
    restyle();
}

ReaderPassagePanel::~ReaderPassagePanel() = default;

void ReaderPassagePanel::ensureBookStep()
{
    // m_list doubles as the mark that the book step exists; retranslate, restyle, search,
    // reloadBooks and revealReadingBook all test it before touching book-step widgets.
    if (m_list)
        return;
    auto *column = new QVBoxLayout(m_bookStep);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QWidget(m_bookStep);
    m_bookTitleBar = titleBar(bar, 16);
    m_bookTitle = new ElidedLabel(QString(), bar);
    m_bookTitleBar->addWidget(m_bookTitle, 1);
    column->addWidget(bar);

    m_search = new QLineEdit(m_bookStep);
    m_search->setObjectName(QStringLiteral("panel-book-search"));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(materialIcon(QStringLiteral("search"), QPalette::PlaceholderText), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textChanged, this, &ReaderPassagePanel::search);
    m_search->installEventFilter(this);
    auto *field = new QHBoxLayout;
    field->setContentsMargins(12, 0, 12, 8);
    field->addWidget(m_search);
    column->addLayout(field);

    auto *listArea = new QWidget(m_bookStep);
    m_listOrNothing = new QStackedLayout(listArea);
    // The second callback moves the keyboard to the search field and inserts any text it is given
    // there.
    m_list = new BookList([this](const BookMeta &book) { openChapters(book); },
                          [this](const QString &typed) {
                              m_search->setFocus(Qt::OtherFocusReason);
                              if (!typed.isEmpty())
                                  m_search->insert(typed);
                          },
                          listArea);
    m_nothing = new QLabel(listArea);
    m_nothing->setObjectName(QStringLiteral("panel-no-books"));
    m_nothing->setAlignment(Qt::AlignCenter);
    m_nothing->setWordWrap(true);
    m_nothing->setMargin(16);
    m_listOrNothing->addWidget(m_list);
    m_listOrNothing->addWidget(m_nothing);
    column->addWidget(listArea, 1);

    // The new widgets need their texts, the full book list, the saved query's filtering and the
    // reading mark now, since they did not exist when those were last applied.
    retranslate(AppCopyScope::of(this));
    // With no service the list is empty, and search below then shows the no-books label.
    m_list->setBooks(m_bible ? passageBooks(*m_bible, QString()) : QList<BookMeta>());
    search(m_query);
    const std::optional<BookMeta> reading = find(m_bookId);
    m_list->setReading(reading ? m_bookId : QString());
    restyle();
}

// Wires both the strip and the back button to showBooks. The grid is not made here; rebuild
// inserts it at index 1 of the card's column, under the title bar.
QWidget *ReaderPassagePanel::makeChapterStep()
{
    auto *strip = new BookStrip;
    connect(strip, &BookStrip::clicked, this, &ReaderPassagePanel::showBooks);
    auto *card = new ChapterCard;
    m_card = new QVBoxLayout(card);
    m_card->setContentsMargins(0, 0, 0, 0);
    m_card->setSpacing(0);
    auto *bar = new QWidget(card);
    m_chapterTitleBar = titleBar(bar, 4);
    // The book list's icon, as on the strip beside it: the reader's back arrow sits just above.
    m_back = makeIconButton(QStringLiteral("panel-back-to-books"), BookStrip::kIcon, bar);
    connect(m_back, &QToolButton::clicked, this, &ReaderPassagePanel::showBooks);
    m_chapterTitle = new ElidedLabel(QString(), bar);
    m_chapterTitleBar->addWidget(m_back);
    m_chapterTitleBar->addWidget(m_chapterTitle, 1);
    m_card->addWidget(bar);
    m_chapterStep = new ChapterStep(strip, card, this);
    return m_chapterStep;
}

// Looks the id up among all books of the current translation, built afresh from the service on
// each call; none without a service or for an unknown id.
std::optional<BookMeta> ReaderPassagePanel::find(const QString &id) const
{
    if (!m_bible)
        return std::nullopt;
    const QList<BookMeta> books = passageBooks(*m_bible, QString());
    for (const BookMeta &book : books) {
        if (book.id == id)
            return book;
    }
    return std::nullopt;
}

std::optional<BookMeta> ReaderPassagePanel::chapterBook() const
{
    // Order matters: an explicit request for the books wins, then a book opened from the list,
    // then the book being read if the index has it.
    if (m_forceBooks)
        return std::nullopt;
    if (m_browsedBook)
        return m_browsedBook;
    return find(m_bookId);
}

void ReaderPassagePanel::reloadBooks()
{
    if (m_list)
        m_list->setBooks(m_bible ? passageBooks(*m_bible, QString()) : QList<BookMeta>());
    // Looked up again so its names and chapter count come from the new index; it becomes none if
    // the new translation lacks that book.
    if (m_browsedBook)
        m_browsedBook = find(m_browsedBook->id);
    // The grid shows the new index's names and chapter counts.
    retireWidget(m_grid);
    // Cleared so that rebuild makes a fresh grid even for the same book id, which the old grid
    // would otherwise match.
    m_grid = nullptr;
    search(m_query);
    rebuild();
}

void ReaderPassagePanel::search(const QString &query)
{
    m_query = query;
    if (!m_list)
        return; // the list follows the query when it is made
    // Filtering is recomputed from the service for each query. An empty result swaps the list for
    // the no-books label, and a blank query shows every book.
    const QList<BookMeta> books = m_bible ? passageBooks(*m_bible, query) : QList<BookMeta>();
    m_list->showOnly(books);
    // Tab and Down reach the first match of a search.
    if (!query.trimmed().isEmpty())
        m_list->tabStopToFirstShown();
    m_listOrNothing->setCurrentWidget(books.isEmpty() ? static_cast<QWidget *>(m_nothing) : m_list);
}

void ReaderPassagePanel::rebuild()
{
    const std::optional<BookMeta> book = chapterBook();
    // With no book to show, the book step is built now so there is something to switch to.
    if (!book)
        ensureBookStep();
    if (m_list) {
        const std::optional<BookMeta> reading = find(m_bookId);
        m_list->setReading(reading ? m_bookId : QString());
    }
    // m_bookTitleBar is null until the book step exists. It is used only when book is none, and
    // then ensureBookStep above has just made it; with a grid, the chapter bar is used instead.
    QHBoxLayout *closeBar = m_bookTitleBar;
    if (book) {
        // Only the reading book's grid marks a chapter; a browsed book's grid marks none.
        const std::optional<int> current = book->id == m_bookId ? std::optional<int>(m_chapter) : std::nullopt;
        // The grid is remade only when the book differs; otherwise the existing grid just moves
        // its mark.
        if (!m_grid || m_grid->bookId() != book->id) {
            retireWidget(m_grid);
            // The book is copied into the callback, so a tap reports the book this grid was made
            // for.
            const BookMeta chosen = *book;
            m_grid = new ChapterGrid(chosen, current, [this, chosen](int chapter) {
                if (m_onSelected)
                    m_onSelected(chosen, chapter);
            });
            // Index 1 puts the grid under the title bar, and stretch 1 gives it the card's
            // remaining height.
            m_card->insertWidget(1, m_grid, 1);
        } else {
            m_grid->setCurrent(current);
        }
        m_chapterTitle->setText(book->shortName);
        m_steps->setCurrentWidget(m_chapterStep);
        closeBar = m_chapterTitleBar;
    } else {
        m_steps->setCurrentWidget(m_bookStep);
    }
    if (m_close) {
        closeBar->addWidget(m_close);
        m_close->show();
    }
    restyle();
}

void ReaderPassagePanel::openChapters(const BookMeta &book)
{
    // Checked before rebuild, which may retire the widget holding the keyboard. The new grid takes
    // the focus only if something in the panel had it.
    const bool keyboardHere = isAncestorOf(QApplication::focusWidget());
    m_forceBooks = false;
    // Opening the reading book clears the browsed book, so chapterBook falls back to m_bookId and
    // the reading chapter is marked.
    m_browsedBook = book.id == m_bookId ? std::nullopt : std::optional<BookMeta>(book);
    rebuild();
    if (keyboardHere && m_grid)
        m_grid->focusTabStop();
    if (m_onStepChanged)
        m_onStepChanged(true);
}

void ReaderPassagePanel::showBooks()
{
    // Repeated calls while the books are already forced do nothing, so onStepChanged is not told
    // twice.
    if (m_forceBooks)
        return;
    // Forcing the books makes chapterBook none, so rebuild builds the book step and m_search below
    // exists.
    m_forceBooks = true;
    m_browsedBook.reset();
    rebuild();
    // Typing searches the books.
    if (isVisible())
        m_search->setFocus(Qt::OtherFocusReason);
    if (m_onStepChanged)
        m_onStepChanged(false);
    // Deferred to a later turn of the event loop, after the switch has been laid out.
    // revealReadingBook checks that the book step is still current.
    QTimer::singleShot(0, this, &ReaderPassagePanel::revealReadingBook);
}

void ReaderPassagePanel::showReadingChapters()
{
    // Without the reading book in the index there is no grid to show, so this falls back to the
    // books.
    if (!find(m_bookId)) {
        showBooks();
        return;
    }
    // Worked out before the state changes. A change is reported only when the books were showing
    // or another book's grid was; the dereference is reached only when chapters show.
    const bool changed = !showingChapters() || chapterBook()->id != m_bookId;
    m_forceBooks = false;
    m_browsedBook.reset();
    rebuild();
    if (changed && m_onStepChanged)
        m_onStepChanged(true);
}

void ReaderPassagePanel::focusStep()
{
    if (showingChapters() && m_grid) {
        m_grid->focusTabStop();
        return;
    }
    // Needed because the chapter step may have no grid and the book step may not have been built
    // yet.
    ensureBookStep();
    m_search->setFocus(Qt::OtherFocusReason);
}

bool ReaderPassagePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && m_search && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only keys without modifiers, the keypad flag aside, are handled; anything else reaches
        // the field as usual.
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (key->key() == Qt::Key_Down && m_listOrNothing->currentWidget() == m_list) {
                m_list->focusTabStop();
                return true;
            }
            // Return and Enter are consumed even when they open nothing, that is when zero or
            // several rows are shown.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                const QList<BookRow *> shown = m_list->shownRows();
                if (shown.size() == 1)
                    openChapters(shown.first()->book());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ReaderPassagePanel::revealReadingBook()
{
    // Does nothing if the user has moved to the chapters before the deferred call runs.
    if (m_list && m_steps->currentWidget() == m_bookStep)
        m_list->revealReading(kRevealAlignment);
}

void ReaderPassagePanel::setPassage(const QString &bookId, int chapter)
{
    if (bookId == m_bookId && chapter == m_chapter)
        return;
    m_bookId = bookId;
    m_chapter = chapter;
    // Once the reader reaches the browsed book itself, the browsed book is dropped, so the grid
    // becomes the reading book's and marks the chapter.
    if (m_browsedBook && m_browsedBook->id == m_bookId)
        m_browsedBook.reset();
    rebuild();
}

void ReaderPassagePanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show schedules this; later shows of the same panel report nothing here.
    if (m_started)
        return;
    m_started = true;
    // After the first frame, while still shown: tell the step, and bring the reading book into view.
    QTimer::singleShot(0, this, [this] {
        // The panel may have been hidden again before the deferred call ran.
        if (!isVisible())
            return;
        if (m_onStepChanged)
            m_onStepChanged(showingChapters());
        revealReadingBook();
    });
}

void ReaderPassagePanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The whole panel gets the surface colour, and the card paints its higher surface over it.
    painter.fillRect(rect(), argbColor(themeOf(this).colors.surface));
}

void ReaderPassagePanel::retranslate(const AppCopy &copy)
{
    // Book-step texts are set only once those widgets exist; ensureBookStep calls this again after
    // making them.
    if (m_list) {
        m_bookTitle->setText(copy.chooseBook());
        m_search->setPlaceholderText(copy.searchBooks());
        m_nothing->setText(copy.noMatchingBooks());
    }
    // Where it leads, as the strip says: the book step is titled so.
    m_back->setToolTip(copy.chooseBook());
    m_back->setAccessibleName(copy.chooseBook());
    if (m_close) {
        m_close->setToolTip(copy.close());
        m_close->setAccessibleName(copy.close());
    }
}

void ReaderPassagePanel::restyle()
{
    const ThemeData &theme = themeOf(this);
    const ColorSchemeData &c = theme.colors;
    if (m_list) {
        // The book step's title: the small title size, weight 500, muted.
        setWidgetTextStyle(m_bookTitle, makeTextStyle(14, 500, c.onSurfaceVariant), textScaleOf(m_bookTitle));
        setWidgetTextStyle(m_nothing, theme.text.bodyMedium.copyWith({}, {}, c.onSurfaceVariant), textScaleOf(m_nothing));
    }
    // The chapter title is weight 700 in the full-strength colour only for the book being read; a
    // browsed book's title is weight 500 and muted.
    const std::optional<BookMeta> book = chapterBook();
    const bool reading = book && book->id == m_bookId;
    setWidgetTextStyle(m_chapterTitle, makeTextStyle(16, reading ? 700 : 500, reading ? c.onSurface : c.onSurfaceVariant), textScaleOf(m_chapterTitle));
}

} // namespace ostrel
