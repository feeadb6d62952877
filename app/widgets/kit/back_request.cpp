/*
 * Keeps each page's back guard in a hidden child QObject of the page, so the guard is deleted
 * along with the page, and marks Esc-kept pages with a dynamic property. The key and mouse tests
 * decide which input counts as a back request. Both key checks ignore the keypad modifier, so Esc
 * from any keyboard part counts the same.
 */
#include "app/widgets/kit/back_request.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace ostrel {

namespace {

const char *const kKeptOnEscape = "ostrelKeptOnEscape";

class BackGuardHolder : public QObject {
public:
    BackGuardHolder(QObject *parent, BackGuard guard) : QObject(parent), guard(std::move(guard)) {}
    BackGuard guard;
};

// Only direct children are searched, and setBackGuard reuses an existing holder, so the first
// match found is the page's single guard.
BackGuardHolder *holderOf(QWidget *page)
{
    if (!page)
        return nullptr;
    for (QObject *child : page->children()) {
        if (auto *holder = dynamic_cast<BackGuardHolder *>(child))
            return holder;
    }
    return nullptr;
}

} // namespace

void setBackGuard(QWidget *page, BackGuard guard)
{
    BackGuardHolder *holder = holderOf(page);
    // An empty guard deletes the holder (deleting null does nothing), so backAllowed then finds no
    // guard and lets the page go.
    if (!guard) {
        delete holder;
        return;
    }
    if (holder)
        holder->guard = std::move(guard);
    else if (page)
        new BackGuardHolder(page, std::move(guard));
}

bool backAllowed(QWidget *page)
{
    BackGuardHolder *holder = holderOf(page);
    if (!holder)
        return true;
    // The guard may replace itself; run a copy.
    BackGuard guard = holder->guard;
    return guard();
}

bool isBackRequest(const QKeyEvent *event)
{
    if (!event)
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Back:
        return mods == Qt::NoModifier;
    case Qt::Key_Left:
        return mods == Qt::AltModifier;
    default:
        return false;
    }
}

bool isBackRequest(const QMouseEvent *event)
{
    return event && event->button() == Qt::BackButton;
}

void setKeptOnEscape(QWidget *page)
{
    if (page)
        page->setProperty(kKeptOnEscape, true);
}

bool keptOnEscape(const QKeyEvent *event, const QWidget *page)
{
    return event && page && event->key() == Qt::Key_Escape &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && page->property(kKeptOnEscape).toBool();
}

} // namespace ostrel
