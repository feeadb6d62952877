/*
 * Walks a widget tree and turns what it finds into one fault line per problem. layoutFaults checks
 * the root's own size, then check() recurses through the visible children. Each child is tested
 * against its parent's rect, or against the scrollable range when the parent is a scroll area's
 * viewport. Each child is also held to its least size through checkSize, and pairs of siblings
 * placed by the same layout are tested for overlap. describe and rectText only format the lines.
 * expectWholeAtLargestText runs the check for both themes and each window size at the largest text
 * scale, then puts the window back at the first size in the light theme.
 */
#include "tests/support/layout_check.h"

#include "app/theme/app_theme.h"
#include "app/theme/deferred_font_changes.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/text_scale.h"
#include "tests/support/run_task.h"
#include "tests/support/screenshots.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace ostrel::test {

namespace {

// Builds the name used in fault lines: the object name or "(unnamed)", then the class in brackets.
// An unnamed widget also gets the name of its nearest named ancestor, so an unnamed QLabel under
// "card" reads "(unnamed) [QLabel] in card".
QString describe(const QWidget *widget)
{
    QString name = widget->objectName().isEmpty() ? QStringLiteral("(unnamed)") : widget->objectName();
    name += QStringLiteral(" [%1]").arg(QString::fromLatin1(widget->metaObject()->className()));
    // The nearest keyed ancestor tells an unnamed part apart.
    for (const QWidget *up = widget->parentWidget(); up && widget->objectName().isEmpty(); up = up->parentWidget()) {
        if (!up->objectName().isEmpty()) {
            name += QStringLiteral(" in ") + up->objectName();
            break;
        }
    }
    return name;
}

QString rectText(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Searches the layout and its nested layouts recursively for an item that holds the widget; a null
// layout holds nothing, so a hand-placed child is never found.
bool inLayout(const QLayout *layout, const QWidget *widget)
{
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget)
            return true;
        if (item->layout() && inLayout(item->layout(), widget))
            return true;
    }
    return false;
}

// Whether the widget is the viewport of a scroll area: what it holds scrolls.
bool isViewport(const QWidget *widget)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
    return area && area->viewport() == widget;
}

// Only direct widget children that are not windows, are visible and have a non-empty geometry are
// checked and recursed into.
QList<const QWidget *> visibleChildren(const QWidget *parent)
{
    QList<const QWidget *> children;
    for (const QObject *object : parent->children()) {
        const auto *child = qobject_cast<const QWidget *>(object);
        // An empty widget shows nothing that could overlap or be cut.
        if (child && !child->isWindow() && child->isVisible() && !child->geometry().isEmpty())
            children.append(child);
    }
    return children;
}

// Reports a widget whose current size is below the least size it asks for. Containers and scroll
// areas return at once.
void checkSize(const QWidget *widget, QStringList *faults)
{
    // What a container is given, its parts share: a part that gets too little is named itself.
    // A scroll area's least size counts scroll bars it may never show.
    if (widget->layout() || qobject_cast<const QAbstractScrollArea *>(widget))
        return;
    const QSize size = widget->size();
    QSize least = widget->minimumSizeHint().expandedTo(widget->minimumSize());
    // An icon button shows its icon: the style's padding around it may go.
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    const auto *tool = qobject_cast<const QToolButton *>(widget);
    // A QToolButton with an icon and no text takes this first branch; the second catches icon-only
    // tool buttons even when they hold text.
    if (button && button->text().isEmpty() && !button->icon().isNull())
        least = button->iconSize().expandedTo(widget->minimumSize());
    else if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
        least = tool->iconSize().expandedTo(widget->minimumSize());
    // For wrapping content, the height needed at the current width replaces the hinted height, but
    // never drops below the set minimum height.
    if (widget->hasHeightForWidth() && size.width() > 0)
        least.setHeight(std::max(widget->minimumSize().height(), widget->heightForWidth(size.width())));
    // Hints of zero or less mean "no wish"; a pixel of rounding is no cut.
    const bool narrow = least.width() > 0 && size.width() < least.width() - 1;
    const bool low = least.height() > 0 && size.height() < least.height() - 1;
    if (narrow || low) {
        *faults << QStringLiteral("cut: %1 is %2x%3 but needs %4x%5")
                       .arg(describe(widget))
                       .arg(size.width())
                       .arg(size.height())
                       .arg(least.width())
                       .arg(least.height());
    }
}

void check(const QWidget *parent, QStringList *faults)
{
    const QList<const QWidget *> children = visibleChildren(parent);
    const QRect inside = parent->rect();
    // Non-null only when the parent is a scroll area's viewport; its children are then held to the
    // scroll range instead of the parent's rect.
    const auto *area = isViewport(parent) ? static_cast<const QAbstractScrollArea *>(parent->parentWidget()) : nullptr;
    for (const QWidget *child : children) {
        // What scrolls may reach past the view, but no further than the area can scroll.
        if (area) {
            // The excess over the view may be the scroll bar maximum plus one pixel. With a
            // 400-wide view and a maximum of 100, a child 501 wide passes and one 502 wide is
            // reported.
            const bool wide = child->width() - inside.width() > area->horizontalScrollBar()->maximum() + 1;
            const bool tall = child->height() - inside.height() > area->verticalScrollBar()->maximum() + 1;
            if (wide || tall) {
                *faults << QStringLiteral("cut: %1 %2 is larger than the view of %3 %4 can scroll to")
                               .arg(describe(child), rectText(child->geometry()), describe(area), rectText(inside));
            }
        } else if (!inside.contains(child->geometry())) {
            *faults << QStringLiteral("outside: %1 %2 reaches out of %3 %4")
                           .arg(describe(child), rectText(child->geometry()), describe(parent), rectText(inside));
        }
        // Each child's size is checked here and the root's in layoutFaults, so every visited
        // widget is sized exactly once.
        checkSize(child, faults);
    }
    // A pair is compared only when both widgets sit in the parent's layout; any pair with a
    // hand-placed widget is skipped.
    for (int i = 0; i < children.size(); ++i) {
        if (!inLayout(parent->layout(), children[i]))
            continue;
        for (int j = i + 1; j < children.size(); ++j) {
            if (!inLayout(parent->layout(), children[j]))
                continue;
            const QRect overlap = children[i]->geometry() & children[j]->geometry();
            if (!overlap.isEmpty()) {
                *faults << QStringLiteral("overlap: %1 %2 and %3 %4")
                               .arg(describe(children[i]), rectText(children[i]->geometry()), describe(children[j]),
                                    rectText(children[j]->geometry()));
            }
        }
    }
    // Recursion runs after all of the parent's own checks, so a parent's faults come before its
    // children's in the list.
    for (const QWidget *child : children)
        check(child, faults);
}

} // namespace

QStringList layoutFaults(const QWidget *root)
{
    QStringList faults;
    // check() sizes only children, so the root is sized here first.
    checkSize(root, &faults);
    check(root, &faults);
    return faults;
}

// Every look is checked in its own trace scope, so a failure names the look it came from.
void expectWholeAtLargestText(QWidget *window, const QString &name, const std::function<void()> &settle,
                              const QList<QSize> &sizes)
{
    // The scale of the last reading size is taken as the largest one.
    const double largest = textScaleFor(kReadingSizes.back());
    for (const ThemeData &theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
        const QString tone = theme.brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
        ThemeApplier::apply(window, theme, largest);
        for (const QSize size : sizes) {
            window->resize(size);
            // Events are drained before the wait so the resize is laid out. They are drained again
            // after it so the changed fonts are laid out before settle runs.
            drainEvents();
            // Widgets out of sight take a new text size a little later: wait until all have.
            EXPECT_TRUE(waitUntil([] { return !DeferredFontChanges::pending(); }));
            drainEvents();
            if (settle)
                settle();
            const QString look = QStringLiteral("%1_%2x%3_%4").arg(name).arg(size.width()).arg(size.height()).arg(tone);
            SCOPED_TRACE(look.toStdString());
            // A window larger than asked for means the page's minimum size forced it to grow.
            EXPECT_EQ(window->size(), size) << "the page asks for a larger window";
            const QStringList faults = layoutFaults(window);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            saveScreenshot(window, look);
        }
    }
    // Passing no scale brings back the default one, leaving the window as the header promises.
    ThemeApplier::apply(window, AppTheme::lightTheme());
    window->resize(sizes.first());
    drainEvents();
}

} // namespace ostrel::test
