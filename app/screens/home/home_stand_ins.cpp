/*
 * Builds the placeholder tab pages and a placeholder side menu. Each page is a column with a
 * PageAppBar that holds a menu-button slot. Its title is the tab's destination label, and it
 * follows changes of the language copy. The Bible page, the first time it is shown, pushes a
 * reader at the active profile's last position onto its own page stack. The menu is a window child
 * that covers the window with a barrier and a left panel, and it deletes itself on a press outside
 * the panel or on a back key.
 */
#include "app/screens/home/home_stand_ins.h"

#include "app/l10n/app_copy_scope.h"
#include "app/screens/home/home_screen.h"
#include "app/screens/reader/reader_screen.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/app_menu_button_slot.h"
#include "app/widgets/brand_logo.h"
#include "app/widgets/kit/back_request.h"
#include "app/widgets/kit/page_app_bar.h"
#include "app/widgets/kit/page_stack.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace ostrel {

namespace {

QString tabTitle(HomeTab tab, const AppCopy &copy)
{
    // Scans the destinations for the tab's label; a tab missing from the list yields an empty
    // title.
    for (const HomeDestination &destination : homeDestinations(copy)) {
        if (destination.tab == tab)
            return destination.label;
    }
    return {};
}

class StandInPage : public QWidget {
public:
    StandInPage(HomeTab tab, HomeScreen *home) : m_tab(tab), m_home(home)
    {
        setObjectName(QStringLiteral("home-page-") + homeTabName(tab));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_bar = new PageAppBar(QString(), this);
        m_bar->setLeading(new AppMenuButtonSlot);
        column->addWidget(m_bar);
        column->addStretch(1);
        // The callback keeps the title in step with later copy changes; the next line sets it from
        // the copy in effect now.
        AppCopyScope::depend(this, [this](const AppCopy &copy) { m_bar->setTitle(tabTitle(m_tab, copy)); });
        m_bar->setTitle(tabTitle(m_tab, AppCopyScope::of(this)));
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        // Only the Bible page resumes, and only on its first show; m_resumed stops later shows,
        // such as coming back to the tab, from pushing another reader.
        if (m_tab != HomeTab::bible || m_resumed)
            return;
        m_resumed = true;
        // Deferred to a later turn so the push happens after showing completes; using this as the
        // timer's context drops the call if the page is destroyed first.
        QTimer::singleShot(0, this, [this] { resumeLastPlace(); });
    }

private:
    void resumeLastPlace()
    {
        // m_home is a QPointer, so a home screen destroyed in the meantime makes this do nothing.
        if (!m_home)
            return;
        const HomeInputs &inputs = m_home->inputs();
        const std::shared_ptr<const ProfileData> data = inputs.profiles ? inputs.profiles->activeData() : nullptr;
        BibleService &bible = inputs.bible ? *inputs.bible : BibleService::instance();
        // Nothing is pushed when there is no active profile data, no saved position, or the saved
        // book id is not found in the Bible service.
        if (!data || !data->lastPosition || !bible.getBookById(data->lastPosition->bookId))
            return;
        ReaderInputs reader;
        reader.bookId = data->lastPosition->bookId;
        // A stored chapter below 1, such as 0, opens chapter 1.
        reader.chapter = std::max(1, data->lastPosition->chapter);
        reader.profiles = inputs.profiles;
        reader.isAdmin = m_home->isAdmin();
        reader.bible = inputs.bible;
        // The reader is built only if this page sits in a page stack.
        if (PageStack *stack = PageStack::of(this))
            stack->pushPage(new ReaderScreen(std::move(reader)));
    }

    HomeTab m_tab;
    QPointer<HomeScreen> m_home;
    PageAppBar *m_bar;
    bool m_resumed = false;
};

class StandInMenu : public QWidget {
public:
    static constexpr int kPanelWidth = 304;

    explicit StandInMenu(QWidget *window) : QWidget(window)
    {
        setObjectName(QStringLiteral("side-menu"));
        // Covers the whole window and follows its resizes through the filter installed next.
        setGeometry(window->rect());
        window->installEventFilter(this);
        m_panel = new QWidget(this);
        m_panel->setObjectName(QStringLiteral("app-drawer"));
        auto *column = new QVBoxLayout(m_panel);
        column->setContentsMargins(16, 16, 16, 16);
        column->addWidget(new BrandLogo(56, m_panel));
        auto *name = new QLabel(AppCopyScope::of(window).appTitle(), m_panel);
        name->setObjectName(QStringLiteral("drawer-app-name"));
        column->addWidget(name);
        column->addStretch(1);
        // Takes strong focus so that key presses, and with them the back key, reach keyPressEvent.
        setFocusPolicy(Qt::StrongFocus);
        layoutPanel();
        show();
        raise();
        setFocus(Qt::PopupFocusReason);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ThemeData &theme = themeOf(this);
        QPainter painter(this);
        painter.fillRect(rect(), argbColor(theme.modal.barrier));
        painter.fillRect(m_panel->geometry(), argbColor(theme.modal.sheetBackground));
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // A press on the barrier closes the menu; deleteLater defers destruction until this event
        // has been handled.
        if (!m_panel->geometry().contains(event->position().toPoint()))
            deleteLater();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (isBackRequest(event))
            deleteLater();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the window's resizes matter; returning false lets every event go on to the window.
        if (watched == parent() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            layoutPanel();
        }
        return false;
    }

private:
    // The panel is at most 304 wide and always leaves 56 of barrier: a 300-wide window gets a
    // 244-wide panel.
    void layoutPanel() { m_panel->setGeometry(0, 0, std::min(kPanelWidth, width() - 56), height()); }

    QWidget *m_panel;
};

} // namespace

QWidget *makeStandInPage(HomeTab tab, HomeScreen *home)
{
    return new StandInPage(tab, home);
}

void openStandInMenu(HomeScreen *home)
{
    QWidget *window = home->window();
    // A side menu already open as a direct child of the window keeps a second one from stacking
    // over it.
    if (window->findChild<QWidget *>(QStringLiteral("side-menu"), Qt::FindDirectChildrenOnly))
        return;
    new StandInMenu(window);
}

} // namespace ostrel
