/*
 * Lays out the reader's body by hand: a left passage panel with a one-pixel divider on wide
 * windows, the content, and a bottom column where the verse actions sit over the chapter bar
 * inside a ChapterBarMotion. Four flags feed sidePanelShown and barFloats: wide, book list hidden,
 * note open and bar visible. updateSidePanel, updateBottomBars and layOutBody read those two
 * results to make or retire the panel, show or hide the column, and set every geometry. Scroll
 * offsets pass through barSlideFor to set the bar's visibility, and while the column is away an
 * application-wide filter turns presses on the content into showing it again. setBiblePane must
 * come before updateWide and before any layout with content, since both use the columns, panel
 * area and pane without null checks.
 */
#include "app/screens/reader/reader_chrome.h"

#include "app/l10n/app_copy_scope.h"
#include "app/screens/reader/chapter_bar.h"
#include "app/screens/reader/chapter_bar_motion.h"
#include "app/screens/reader/chapter_columns.h"
#include "app/screens/reader/reader_app_bar.h"
#include "app/screens/reader/reader_keys.h"
#include "app/screens/reader/reader_layout.h"
#include "app/screens/reader/reader_session.h"
#include "app/screens/reader/translation_button.h"
#include "app/screens/reader/translation_panel.h"
#include "app/services/profiles/profile_service.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widget_tree/retire.h"
#include "app/widgets/keyboard_scope.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/passage/reader_passage_panel.h"

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

namespace ostrel {

ReaderChrome::ReaderChrome(Inputs inputs, QWidget *parent) : QWidget(parent), m_in(std::move(inputs))
{
    setObjectName(QStringLiteral("reader-body"));

    // The bottom column: the verse actions while verses are selected, over the chapter bar.
    m_bottomColumn = new QWidget;
    m_bottomColumn->setObjectName(QStringLiteral("reader-bottom-bars"));
    // Zero margins and spacing make the column's size hint exactly the bars' heights, which
    // layOutBody reserves as the bars' band.
    auto *bottom = new QVBoxLayout(m_bottomColumn);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    m_actionBar = new VerseActionBar(m_in.verseActions, m_bottomColumn);
    // Stays hidden until updateBottomBars finds verses selected.
    m_actionBar->hide();
    m_chapterBar = new ChapterBar(
        m_in.session->profiles(), [this] { m_in.moveChapter(-1); }, [this] { m_in.moveChapter(1); }, m_bottomColumn);
    bottom->addWidget(m_actionBar);
    bottom->addWidget(m_chapterBar);
    // The motion wrapper, not the column, is what gets shown, hidden, placed and raised.
    m_motion = new ChapterBarMotion(m_bottomColumn, m_in.reducedMotion, this);
    for (QWidget *part : {static_cast<QWidget *>(m_actionBar), m_bottomColumn, static_cast<QWidget *>(m_motion)})
        m_in.keys->takeFocusBackFrom(part);

    // A direct child, placed one pixel wide at x = kSidePanelWidth whenever the side panel shows.
    m_divider = new QWidget(this);
    m_divider->setObjectName(QStringLiteral("reader-side-divider"));
    setThemeRole(m_divider, ThemeRole::vDivider);
    m_divider->hide();
}

ReaderChrome::~ReaderChrome()
{
    // Drops the application-wide filter so qApp never calls into a destroyed object.
    watchPresses(false);
}

ReaderPassagePanel *ReaderChrome::sidePanel() const
{
    return m_sidePanel;
}

void ReaderChrome::setBiblePane(QWidget *pane, ChapterColumns *columns, TranslationPanelArea *panelArea)
{
    m_biblePane = pane;
    m_columns = columns;
    m_panelArea = panelArea;
    // The pane is the content until setContent hands over the note workspace; m_biblePane is still
    // kept for its height.
    m_content = pane;
}

void ReaderChrome::setContent(QWidget *content, bool noteOpen)
{
    m_content = content;
    m_noteOpen = noteOpen;
    m_in.appBar->setNoteOpen(noteOpen);
    // updateSidePanel ends in layOutBody, so the new content gets its geometry here.
    updateSidePanel();
    updateBars();
}

void ReaderChrome::tabAfterAppBar(QWidget *part)
{
    // A part made after the bars joins the end of the Tab chain; Tab takes it where it stands,
    // between the app bar and the chapter.
    QWidget *previous = nullptr;
    // Walks the focus chain from the app bar while still inside it, keeping its last Tab stop;
    // with a back and a menu button this ends on the menu button, and with none the part's chain
    // is linked only within itself.
    for (QWidget *w = m_in.appBar->nextInFocusChain(); w && m_in.appBar->isAncestorOf(w); w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            previous = w;
    }
    QList<QWidget *> chain;
    for (QWidget *w = part->nextInFocusChain(); w && part->isAncestorOf(w); w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            chain.append(w);
    }
    // Chaining each stop after the one before keeps the part's own order behind the app bar.
    for (QWidget *w : std::as_const(chain)) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void ReaderChrome::updatePassage()
{
    ReaderSession *session = m_in.session;
    m_in.appBar->setPassage(session->passageTitle());
    // The arrows are disabled at the Bible's first and last chapters.
    m_chapterBar->setEnabledMoves(session->hasPreviousChapter(), session->hasNextChapter());
    if (m_sidePanel)
        m_sidePanel->setPassage(session->bookId(), session->chapterNumber());
}

void ReaderChrome::updateTranslations()
{
    ReaderSession *session = m_in.session;
    const ShippedTranslations &labels = session->labels();
    m_in.appBar->translationButton()->setTranslations(session->openTranslations(),
                                                      [&labels](const QString &id) { return labels.label(id); });
    // Only a panel that already exists is updated; a null result skips the panel.
    if (TranslationPanel *panel = m_panelArea->madePanel())
        panel->setTranslations(session->offeredTranslations(), session->baseCapableTranslations(),
                               session->openTranslations(), labels);
}

void ReaderChrome::setPanelOpen(bool open)
{
    m_in.appBar->translationButton()->setPanelOpen(open);
    m_panelArea->setOpen(open);
}

void ReaderChrome::updateCanGoBack()
{
    PageStack *stack = PageStack::of(m_in.page);
    // A page outside any stack, or not on top of it, offers no back.
    m_in.appBar->setCanGoBack(stack && stack->canPop() && stack->top() == m_in.page);
}

QList<ReaderAppBar::MenuEntry> ReaderChrome::menuEntries() const
{
    const AppCopy copy = AppCopyScope::of(m_in.page);
    ReaderSession *session = m_in.session;
    ProfileService *profiles = session->profiles();
    // With no profile service the chapter counts as unread, so the entry offers to mark it.
    const bool read = profiles && profiles->isChapterRead(session->bookId(), session->chapterNumber());
    return {
        {QStringLiteral("chapter"), copy.chooseChapter(), QStringLiteral("reader-menu-chapter")},
        {QStringLiteral("book"), copy.chooseBook(), QStringLiteral("reader-menu-book")},
        {QStringLiteral("copy-chapter"), copy.copyChapter(), QStringLiteral("reader-menu-copy-chapter")},
        {QStringLiteral("toggle-read"), read ? copy.unmarkChapterRead() : copy.markChapterRead(),
         QStringLiteral("reader-mark-read")},
    };
}

void ReaderChrome::selectionChanged(int count, bool allBookmarked)
{
    m_actionBar->setState(count, allBookmarked);
    // Re-lays out only when the action bar must change visibility: a count going from 0 to 3 while
    // hidden does, and one going from 3 to 5 while shown does not.
    if ((count == 0) != m_actionBar->isHidden()) {
        updateBottomBars();
        layOutBody();
    }
}

void ReaderChrome::updateWide()
{
    // Judged by the window's width, not this widget's, which the side panel shrinks.
    const bool wide = isWideReader(window()->width());
    // Acts only when the threshold is crossed: 899 to 950 switches, 950 to 1000 returns here.
    if (wide == m_wide)
        return;
    m_wide = wide;
    m_columns->setWide(wide);
    if (wide)
        setBarVisible(true); // wide windows never slide the bars
    updateSidePanel();
}

bool ReaderChrome::sidePanelShown() const
{
    return m_wide && !m_bookListHidden;
}

bool ReaderChrome::barFloats() const
{
    // Over the note pane the bar would hide the end of the note being written: there it stands
    // below, as beside the book list.
    return !sidePanelShown() && !m_noteOpen;
}

void ReaderChrome::toggleBookList()
{
    // On a narrow window the flag still flips and takes effect once the window is wide.
    m_bookListHidden = !m_bookListHidden;
    updateSidePanel();
}

ReaderPassagePanel *ReaderChrome::showBookList()
{
    // A narrow window leaves the flag untouched.
    if (!m_wide)
        return nullptr;
    m_bookListHidden = false;
    updateSidePanel();
    return m_sidePanel;
}

void ReaderChrome::updateSidePanel()
{
    ReaderSession *session = m_in.session;
    m_in.appBar->setWide(m_wide, m_bookListHidden);
    if (sidePanelShown()) {
        if (!m_sidePanel) {
            // A panel shown again starts afresh.
            m_sidePanel = new ReaderPassagePanel(
                session->bookId(), session->chapterNumber(),
                [this](const BookMeta &book, int chapter) { m_in.selectPassage(book, chapter); }, {}, {},
                &session->bible(), this);
            m_sidePanel->show();
        } else {
            m_sidePanel->setPassage(session->bookId(), session->chapterNumber());
        }
    } else if (m_sidePanel) {
        // The focus may sit in its search field: it comes back to the reader's keys.
        if (m_sidePanel->isAncestorOf(QApplication::focusWidget()))
            m_in.keys->setFocus(Qt::OtherFocusReason);
        // Retired, then forgotten, so the next showing builds a new panel.
        retireWidget(m_sidePanel);
        m_sidePanel = nullptr;
    }
    m_divider->setVisible(sidePanelShown());
    // The bottom bars update before layout, so layOutBody reads the motion's current hidden state
    // for the bar height.
    updateBottomBars();
    layOutBody();
}

void ReaderChrome::updateBars()
{
    QWidget *page = m_in.page;
    const ReaderBarsShown shown =
        readerBarsShown(m_noteOpen, keyboardUp(page), page->window()->height(), keyboardInset(page));
    m_in.appBar->setVisible(shown.appBar);
    // setVisible follows the keyboard; setShown in updateBottomBars follows sliding and selection.
    m_motion->setVisible(shown.bottomBars);
    // The note pane below sees what the reader sees.
    KeyboardScope::provide(this, {keyboardUp(page), keyboardInset(page)});
}

void ReaderChrome::updateBottomBars()
{
    const bool selecting = m_in.selecting();
    m_actionBar->setVisible(selecting);
    m_chapterBar->setTopLine(!selecting);
    // Hidden only when the bar floats, has slid out and no verses are selected.
    m_motion->setShown(!barFloats() || m_barVisible || selecting);
    // Presses are watched only while the column is slid away.
    watchPresses(!m_motion->isShown());
    placeMessage();
}

void ReaderChrome::setBarVisible(bool visible)
{
    if (visible == m_barVisible)
        return;
    m_barVisible = visible;
    updateBottomBars();
}

void ReaderChrome::layOutBody()
{
    if (!m_content)
        return;
    const int w = width();
    const int h = height();
    // The band is zero only when the keyboard has hidden the motion; a bar that has slid out still
    // keeps its band.
    const int bars = m_motion->isHidden() ? 0 : m_bottomColumn->sizeHint().height();
    // The extra pixel is the divider, so with the panel the content starts at x = 301.
    const int left = sidePanelShown() ? int(kSidePanelWidth) + 1 : 0;
    if (sidePanelShown()) {
        if (m_sidePanel)
            m_sidePanel->setGeometry(0, 0, int(kSidePanelWidth), h);
        m_divider->setGeometry(int(kSidePanelWidth), 0, 1, h);
    }
    const int contentWidth = std::max(0, w - left);
    // With h = 800 and bars = 100, floating content is 800 high under the bars, while standing
    // content stops at 700; the bars sit at y = 700 in both cases.
    m_content->setGeometry(left, 0, contentWidth, barFloats() ? h : std::max(0, h - bars));
    m_motion->setGeometry(left, h - bars, contentWidth, bars);
    // Raised so floating bars paint over the content.
    m_motion->raise();
    const bool selecting = m_in.selecting();
    // The action bar's height counts only while it floats with a selection, giving the list room
    // for the last verses.
    m_columns->setBarFloats(barFloats(), barFloats() && selecting ? m_actionBar->sizeHint().height() : 0);
    // Read after the content's geometry is set, since the pane is the content or lies inside it.
    m_panelArea->setPaneHeight(m_biblePane->height());
    placeMessage();
}

void ReaderChrome::watchPresses(bool watch)
{
    // While the bars are out, any press on the text brings them back; the press still
    // reaches the text.
    if (watch == m_watchingPresses)
        return;
    m_watchingPresses = watch;
    if (watch)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool ReaderChrome::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // A press anywhere inside the content counts, not only on the content widget itself.
        if (widget && m_content && (widget == m_content || m_content->isAncestorOf(widget)))
            setBarVisible(true);
    }
    // Never consumes the event.
    return QWidget::eventFilter(watched, event);
}

void ReaderChrome::scrolled(double offset)
{
    // Nothing slides on wide windows, while selecting, or while the bar stands below the content.
    if (m_wide || m_in.selecting() || !barFloats())
        return;
    // With a last offset of 100 and a new one of 130, delta is 30, above 12, so shown bars slide
    // out; restartScroll resets the base to 0.
    const double delta = offset - m_lastOffset;
    m_lastOffset = offset;
    switch (barSlideFor(offset, delta, m_barVisible)) {
    case BarSlide::slideIn:
        setBarVisible(true);
        break;
    case BarSlide::slideOut:
        setBarVisible(false);
        break;
    case BarSlide::keep:
        break;
    }
}

void ReaderChrome::showMessage(const QString &text)
{
    // A guarded pointer, so placeMessage skips a snack bar that is already gone.
    m_message = OverlayHost::of(this)->showSnackBar(text);
    placeMessage();
}

void ReaderChrome::placeMessage()
{
    // Above the bottom bars: the message never covers the chapter bar's buttons.
    if (!m_message)
        return;
    int inset = 0;
    // The inset is the gap from the motion's top to the bottom of the message's parent: a parent
    // 800 high with the motion at y = 700 gives 100. A hidden or slid-out column gives 0.
    if (m_motion->isVisible() && m_motion->isShown() && m_motion->height() > 0)
        inset = std::max(0, m_message->parentWidget()->height() - m_motion->mapTo(m_message->parentWidget(), QPoint()).y());
    m_message->setBottomInset(inset);
}

void ReaderChrome::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Runs after the base handler, so width() and height() already hold the new size.
    layOutBody();
}

void ReaderChrome::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The theme surface fills whatever the hand-placed parts leave uncovered.
    painter.fillRect(rect(), argbColor(themeOf(this).colors.surface));
}

} // namespace ostrel
