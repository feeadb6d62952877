#include "app/widget_tree/scope.h"

#include <QCoreApplication>
#include <QEvent>

namespace ostrel {

namespace {

// Sees every reparenting in the app. A moved widget's dependants, and those of its whole
// subtree, look for their nearest scope again. Reparenting is rare; other events pass at
// the cost of one comparison.
class ReparentWatcher : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ParentChange && watched->isWidgetType()) {
            const auto links = watched->findChildren<ScopeLinkBase *>();
            for (ScopeLinkBase *link : links)
                link->resolve();
        }
        return false;
    }
};

void watchReparenting()
{
    static QPointer<ReparentWatcher> watcher;
    if (watcher)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    watcher = new ReparentWatcher(app);
    app->installEventFilter(watcher);
}

} // namespace

ScopeLinkBase::ScopeLinkBase(QWidget *dependant) : QObject(dependant)
{
    watchReparenting();
}

} // namespace ostrel
