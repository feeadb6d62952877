/*
 * Builds a page's app bar as a column: a fixed-height row holding the back button, an optional
 * leading widget, the stretching title and a layout of actions, then an optional bottom widget.
 * Whether the back button shows is recomputed from the enclosing PageStack when the leading
 * control changes, when the bar is shown, and on each change of the stack. A click on it goes
 * through maybePop, so the top page's back guard can still refuse. The tooltip and the stack
 * connection are wired once, on the first show, when the bar's ancestors can be looked up.
 */
#include "app/widgets/kit/page_app_bar.h"

#include "app/l10n/app_copy_scope.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/elided_label.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/kit/page_stack.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace ostrel {

namespace {

constexpr int kEdge = 4;         // before the leading control and after the last action
constexpr int kTitleSpacing = 16; // between the leading control and the title

// The page of `stack` that holds `widget`.
QWidget *pageHolding(const PageStack *stack, const QWidget *widget)
{
    // Pages are checked in stack order and the first that is or contains the widget wins; a widget
    // outside every page gives nullptr.
    for (QWidget *page : stack->pages()) {
        if (page == widget || page->isAncestorOf(widget))
            return page;
    }
    return nullptr;
}

} // namespace

PageAppBar::PageAppBar(const QString &title, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("page-app-bar"));
    setThemeRole(this, ThemeRole::topBar);
    setAttribute(Qt::WA_StyledBackground);
    // Fixed vertically, so a layout never stretches the bar beyond its row plus its bottom widget.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    auto *rowHolder = new QWidget(this);
    rowHolder->setFixedHeight(kHeight);
    m_row = new QHBoxLayout(rowHolder);
    m_row->setContentsMargins(kEdge, 0, kEdge, 0);
    m_row->setSpacing(0);
    m_column->addWidget(rowHolder);

    m_back = makeIconButton(QStringLiteral("app-bar-back"), QStringLiteral("arrow_back"), rowHolder);
    // Hidden until updateBack decides, which happens at the latest on the first show.
    m_back->hide();
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (PageStack *stack = PageStack::of(this))
            stack->maybePop();
    });
    m_row->addWidget(m_back);

    m_title = new ElidedLabel(title, rowHolder);
    m_title->setObjectName(QStringLiteral("app-bar-title"));
    setThemeRole(m_title, ThemeRole::topBarTitle);
    m_title->setAlignment(Qt::AlignCenter);
    // Sits after the back button and after any leading widget, which setLeading inserts at index 1
    // ahead of it: 16 − 4 = 12 px.
    m_row->addSpacing(kTitleSpacing - kEdge);
    // Stretch 1 gives the title all the width left between the leading controls and the actions.
    m_row->addWidget(m_title, 1);

    m_actions = new QHBoxLayout;
    m_actions->setSpacing(0);
    m_row->addLayout(m_actions);
}

void PageAppBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString PageAppBar::title() const
{
    return m_title->text();
}

void PageAppBar::setLeading(QWidget *leading)
{
    if (m_leading) {
        m_leading->hide();
        // Deleted later rather than at once, so replacing the leading widget from inside one of
        // its own signals stays valid.
        m_leading->deleteLater();
    }
    m_leading = leading;
    if (leading) {
        // Reparented into the row holder, beside the back button.
        leading->setParent(m_back->parentWidget());
        // Index 1 is right after the back button and before the title spacing, so the leading
        // widget takes the back button's place.
        m_row->insertWidget(1, leading);
        leading->show();
    }
    updateBack();
}

void PageAppBar::addAction(QWidget *action)
{
    action->setParent(m_back->parentWidget());
    // Each action is appended at the end, so actions read left to right in the order they were
    // added.
    m_actions->addWidget(action);
    action->show();
}

void PageAppBar::setBottom(QWidget *bottom)
{
    if (m_bottom) {
        m_bottom->hide();
        m_bottom->deleteLater();
    }
    m_bottom = bottom;
    if (bottom) {
        bottom->setParent(this);
        m_column->addWidget(bottom);
        bottom->show();
    }
}

void PageAppBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateBack();
    // The guard keeps the copy dependency and the stack connection to one each, although showEvent
    // runs on every show.
    if (m_followsScopes)
        return;
    m_followsScopes = true;
    AppCopyScope::depend(this, [this](const AppCopy &copy) { m_back->setToolTip(copy.back()); });
    m_back->setToolTip(AppCopyScope::of(this).back());
    if (PageStack *stack = PageStack::of(this))
        connect(stack, &PageStack::changed, this, &PageAppBar::updateBack);
}

void PageAppBar::updateBack()
{
    const PageStack *stack = PageStack::of(this);
    const QWidget *page = stack ? pageHolding(stack, this) : nullptr;
    // Example: in a stack [list, detail], the bar on the detail page shows the button, the bar on
    // the list page hides it, and a bar outside any page or with its own leading widget hides it
    // too.
    const bool canGoBack = !m_leading && page && page != stack->firstPage();
    m_back->setVisible(canGoBack);
}

} // namespace ostrel
