/*
 * Hosts the home screen: a body row with an optional navigation rail and divider beside a stack of
 * five tab slots, plus a bottom bar below it on narrow windows. HomeSession holds the current tab
 * and handles back requests. HomeScreen builds each tab's PageStack lazily in ensureStack,
 * registers pop callbacks for it with the session, and shows a tab when the session emits
 * tabChanged. relayout runs on resize and on first show, swapping rail and bar around
 * kWideMinWidth and publishing the keyboard state. An application-wide event filter turns a
 * rightward drag from the left edge into opening the menu, and pending reminder verses open in the
 * Bible tab's reader.
 */
#include "app/screens/home/home_screen.h"

#include "app/core/async.h"
#include "app/platform/view_insets.h"
#include "app/screens/home/app_bottom_nav.h"
#include "app/screens/home/app_nav_rail.h"
#include "app/screens/home/home_session.h"
#include "app/screens/home/pending_verse_opener.h"
#include "app/screens/reader/open_reader.h"
#include "app/screens/screen_services.h"
#include "app/services/bible/bible_service.h"
#include "app/services/reminders/verse_open_bus.h"
#include "app/theme/theme_roles.h"
#include "app/widget_tree/alive.h"
#include "app/widgets/app_menu_scope.h"
#include "app/widgets/keyboard_scope.h"
#include "app/widgets/kit/back_request.h"
#include "app/widgets/kit/page_stack.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>

namespace ostrel {

namespace {

HomePages withAppPages(HomePages pages)
{
    // Only the missing entries are filled from the app's defaults, so a caller may replace just
    // one of them.
    if (pages.firstPage && pages.openMenu)
        return pages;
    HomePages app = HomePages::appPages();
    if (!pages.firstPage)
        pages.firstPage = app.firstPage;
    if (!pages.openMenu)
        pages.openMenu = app.openMenu;
    return pages;
}

// The tab's page stack once built; until then its place holds a plain widget.
PageStack *builtStack(const QStackedWidget *tabs, HomeTab tab)
{
    // qobject_cast returns null for the plain placeholder widget, which is how a built tab is told
    // apart from an unbuilt one.
    return qobject_cast<PageStack *>(tabs->widget(homeTabIndex(tab)));
}

} // namespace

HomeScreen::HomeScreen(const ScreenServices &services, HomeInputs inputs, QWidget *parent)
    : QWidget(parent),
      m_services(services),
      m_inputs(std::move(inputs)),
      m_session(new HomeSession(this)),
      m_opener(new PendingVerseOpener(m_session, services.bus, services.settings, services.bible, this))
{
    // The pages are completed before build(), because build calls firstPage for the initial tab.
    m_inputs.pages = withAppPages(std::move(m_inputs.pages));
    setObjectName(QStringLiteral("home-screen"));
    build();
    connect(m_session, &HomeSession::tabChanged, this, &HomeScreen::showTab);
    // Each bus change tries to open the pending verse, and any error goes to fireAndForget with
    // this prefix.
    connect(m_services.bus, &VerseOpenBus::changed, this,
            [this] { fireAndForget(openPendingVerse(), QStringLiteral("Reminder verse not opened: ")); });
    // The filter sees mouse events for every widget in the application, which the edge drag needs
    // because it starts over child widgets. The destructor removes the filter.
    qApp->installEventFilter(this);
}

HomeScreen::~HomeScreen()
{
    qApp->removeEventFilter(this);
}

void HomeScreen::build()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("home-body"));
    auto *row = new QHBoxLayout(m_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_divider = new QFrame(m_body);
    m_divider->setObjectName(QStringLiteral("home-rail-divider"));
    setThemeRole(m_divider, ThemeRole::vDivider);
    m_divider->setFixedWidth(1);
    // The divider stays hidden until relayout shows the rail.
    m_divider->hide();
    row->addWidget(m_divider);

    m_tabs = new QStackedWidget(m_body);
    m_tabs->setObjectName(QStringLiteral("home-tabs"));
    // Only the tab on screen is built now; each other one when it is first shown, so the
    // first frame waits for one page, not five.
    for (int i = 0; i < int(kHomeTabs.size()); ++i)
        m_tabs->addWidget(new QWidget(m_tabs));
    // The current tab's stack is built before it is made current, so the visible slot never shows
    // a placeholder.
    ensureStack(m_session->tab());
    m_tabs->setCurrentIndex(homeTabIndex(m_session->tab()));
    row->addWidget(m_tabs, 1);
    column->addWidget(m_body, 1);

    // relayout provides this again, with the flag set to !wide.
    AppMenuScope::provide(m_tabs, AppMenu{[this] { openMenu(); }, true});
    KeyboardScope::provide(m_body, KeyboardState{});
}

void HomeScreen::relayout()
{
    const bool wide = width() >= kWideMinWidth;
    const double inset = platformBottomInset(this);
    // A positive bottom inset is taken to mean the on-screen keyboard is up.
    const bool keyboardUp = inset > 0;
    auto *column = static_cast<QVBoxLayout *>(layout());
    auto *row = static_cast<QHBoxLayout *>(m_body->layout());
    // Navigation controls are swapped only on the first layout or when the width crosses
    // kWideMinWidth. A keyboard change alone just updates the bar's visibility and the keyboard
    // state.
    if (!m_laidOut || wide != m_wide) {
        m_wide = wide;
        if (wide) {
            // One set of navigation controls at a time, so every key names one control.
            delete m_bottom;
            m_bottom = nullptr;
            m_rail = new AppNavRail(
                m_session->tab(), [this](HomeTab tab) { select(tab); }, [this] { openMenu(); }, m_body);
            // Inserted at index 0, the rail sits to the left of the divider and the tabs.
            row->insertWidget(0, m_rail);
            m_divider->show();
            m_rail->show();
        } else {
            delete m_rail;
            m_rail = nullptr;
            m_divider->hide();
            // The bar is parented to the home screen and appended to the outer column, below the
            // body.
            m_bottom = new AppBottomNav(m_session->tab(), [this](HomeTab tab) { select(tab); }, this);
            column->addWidget(m_bottom);
        }
        AppMenuScope::provide(m_tabs, AppMenu{[this] { openMenu(); }, !wide});
    }
    m_laidOut = true;
    // The bottom bar hides while the keyboard is up, leaving its height to the page.
    if (m_bottom)
        m_bottom->setVisible(!keyboardUp);
    m_keyboardUp = keyboardUp;
    KeyboardScope::provide(m_body, KeyboardState{keyboardUp, inset});
}

HomeTab HomeScreen::tab() const
{
    return m_session->tab();
}

bool HomeScreen::isAdmin() const
{
    return m_services.isAdmin;
}

void HomeScreen::adminChanged()
{
    for (HomeTab tab : kHomeTabs) {
        PageStack *stack = builtStack(m_tabs, tab); // the others are built knowing it
        QWidget *first = stack ? stack->firstPage() : nullptr;
        // setAdmin is called only on first pages whose meta-object declares it (a slot or
        // Q_INVOKABLE), and other pages are skipped.
        if (first && first->metaObject()->indexOfMethod("setAdmin(bool)") >= 0)
            QMetaObject::invokeMethod(first, "setAdmin", Q_ARG(bool, m_services.isAdmin));
    }
}

void HomeScreen::select(HomeTab tab)
{
    m_session->select(tab);
}

PageStack *HomeScreen::navigatorOf(HomeTab tab)
{
    return ensureStack(tab);
}

PageStack *HomeScreen::ensureStack(HomeTab tab)
{
    // A tab is built at most once, and later calls return the existing stack.
    if (PageStack *built = builtStack(m_tabs, tab))
        return built;
    const int index = homeTabIndex(tab);
    QWidget *placeholder = m_tabs->widget(index);
    // The new stack's root page comes from firstPage(tab, this), so building can depend on the
    // inputs already set.
    auto *stack = new PageStack(m_inputs.pages.firstPage(tab, this), m_tabs);
    stack->setObjectName(QStringLiteral("home-stack-") + homeTabName(tab));
    // Inserting before the placeholder and then removing it can shift QStackedWidget's current
    // index, so the index is saved here and restored afterwards to keep the visible tab unchanged.
    const int current = m_tabs->currentIndex();
    m_tabs->insertWidget(index, stack);
    m_tabs->removeWidget(placeholder);
    delete placeholder;
    m_tabs->setCurrentIndex(current);
    // The session's three callbacks report whether the stack can pop, pop back to its first page,
    // and pop one page. Each does nothing once the stack is destroyed.
    const QPointer<PageStack> guard(stack);
    m_session->setStack(tab, TabStack{[guard] { return guard && guard->canPop(); },
                                      [guard] {
                                          if (guard)
                                              guard->popUntil(guard->firstPage());
                                      },
                                      [guard] {
                                          if (guard)
                                              guard->maybePop();
                                      }});
    // Pushes and pops on the stack are forwarded so the session hears of them.
    connect(stack, &PageStack::changed, m_session, &HomeSession::stackChanged);
    return stack;
}

bool HomeScreen::canPopInTab() const
{
    return m_session->canPopInTab();
}

void HomeScreen::handleBack()
{
    m_session->handleBack();
}

void HomeScreen::openMenu()
{
    if (m_inputs.pages.openMenu)
        m_inputs.pages.openMenu(this);
}

QWidget *HomeScreen::tabContent() const
{
    return m_tabs;
}

void HomeScreen::showTab(HomeTab tab)
{
    // A tab that has never been shown is built here, on its first selection.
    ensureStack(tab);
    m_tabs->setCurrentIndex(homeTabIndex(tab));
    if (m_rail)
        m_rail->setCurrent(tab);
    if (m_bottom)
        m_bottom->setCurrent(tab);
}

QCoro::Task<> HomeScreen::openPendingVerse()
{
    // Alive guards against the screen being destroyed while the verse is awaited.
    const Alive alive(this);
    auto taking = m_opener->take();
    const std::optional<VerseToOpen> verse = co_await taking;
    if (!alive || !verse)
        co_return;
    ReaderRequest request;
    request.bookId = verse->bookId;
    request.chapter = verse->chapter;
    request.focusVerse = verse->verse;
    // navigatorOf builds the Bible tab if needed. If no stack comes back, the enclosing page stack
    // is used, and if there is none either, nothing opens.
    PageStack *stack = navigatorOf(HomeTab::bible);
    if (!stack)
        stack = PageStack::of(this);
    if (!stack)
        co_return;
    openReader(*stack, m_services, std::move(request), ReaderOpening::push);
    // verseOpened is emitted only after the reader has been pushed.
    emit verseOpened(*verse);
}

void HomeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void HomeScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // relayout runs here only if no resize has laid the screen out yet.
    if (!m_laidOut)
        relayout();
    // Later shows skip the deferred pending-verse check.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // After the first frame: a verse handed over before the home screen existed.
    QTimer::singleShot(0, this, [this] {
        fireAndForget(openPendingVerse(), QStringLiteral("Reminder verse not opened: "));
    });
}

void HomeScreen::handleBackKey(const QKeyEvent *event)
{
    // Esc from beside a page that Esc does not close (the rail, or nowhere) leaves it too.
    PageStack *stack = navigatorOf(tab());
    // When keptOnEscape says the top page keeps the key, that page only gets focus. Otherwise the
    // back request goes to the session.
    if (QWidget *page = stack ? stack->top() : nullptr; keptOnEscape(event, page)) {
        page->setFocus(Qt::OtherFocusReason);
        return;
    }
    handleBack();
}

void HomeScreen::keyPressEvent(QKeyEvent *event)
{
    if (isBackRequest(event)) {
        handleBackKey(event);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HomeScreen::mousePressEvent(QMouseEvent *event)
{
    // A back mouse button goes straight to handleBack, without the Escape check.
    if (isBackRequest(event)) {
        handleBack();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

bool HomeScreen::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // Only presses, moves and releases reach the edge-drag logic, and every other event passes
        // unfiltered.
        return filterEdgeDrag(watched, event);
    default:
        return false;
    }
}

bool HomeScreen::filterEdgeDrag(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // A press is ignored while a drag is being tracked or swallowed, and for any button other
        // than the left.
        if (m_edgeSwallowing || m_edgeTracking || mouse->button() != Qt::LeftButton)
            return false;
        // Only presses inside a visible home screen count, and only when the session allows edge
        // drags to open the menu.
        if (!isVisible() || !(widget == this || isAncestorOf(widget)) || !m_session->edgeDragOpensMenu())
            return false;
        if (!rect().contains(mapFromGlobal(global)))
            return false;
        // From the window's left edge, over the rail too on wide windows; and from the tab
        // page's own left edge, which is the same place on narrow ones.
        const bool atWindowEdge = window()->mapFromGlobal(global).x() < kEdgeDragWidth;
        const QPoint inTabs = m_tabs->mapFromGlobal(global);
        const bool atPageEdge = m_tabs->rect().contains(inTabs) && inTabs.x() < kEdgeDragWidth;
        if (!atWindowEdge && !atPageEdge)
            return false;
        m_edgeTracking = true;
        m_edgeStart = global;
        m_edgePressed = widget;
        // Tracking starts, but the press still reaches its widget because the filter returns
        // false.
        return false;
    }
    case QEvent::MouseMove: {
        if (m_edgeSwallowing)
            return true;
        if (!m_edgeTracking)
            return false;
        if (!(mouse->buttons() & Qt::LeftButton)) {
            m_edgeTracking = false;
            return false;
        }
        const QPoint moved = global - m_edgeStart;
        // The menu opens once the drag has moved at least kEdgeDragDistance to the right and
        // further sideways than vertically. For example, a move of kEdgeDragDistance across and 0
        // down opens it, while equal horizontal and vertical travel does not.
        if (moved.x() >= kEdgeDragDistance && moved.x() > std::abs(moved.y())) {
            m_edgeTracking = false;
            m_edgeSwallowing = true;
            // The pressed control lets go without a click: the drag was not meant for it.
            if (QWidget *pressed = m_edgePressed) {
                // The synthetic release lands far outside the widget, so it is not taken as a
                // click on it.
                const QPointF away(-100000, -100000);
                QMouseEvent release(QEvent::MouseButtonRelease, away, away, Qt::LeftButton, Qt::NoButton,
                                    Qt::NoModifier);
                // Swallowing is cleared during sendEvent because this filter also sees the
                // synthetic release. With the flag cleared, that release passes through instead of
                // being consumed.
                m_edgeSwallowing = false;
                QCoreApplication::sendEvent(pressed, &release);
                m_edgeSwallowing = true;
            }
            openMenu();
            // From here until the real release, moves and the release are consumed.
            return true;
        }
        // Tracking stops once the vertical travel passes kEdgeDragDistance or the pointer has
        // moved more than kEdgeDragWidth to the left.
        if (std::abs(moved.y()) > kEdgeDragDistance || moved.x() < -kEdgeDragWidth)
            m_edgeTracking = false;
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (m_edgeSwallowing) {
            // The release that ends a swallowed drag is consumed and resets the state.
            m_edgeSwallowing = false;
            return true;
        }
        m_edgeTracking = false;
        return false;
    default:
        return false;
    }
}

} // namespace ostrel
