/*
 * Gives each chapter cell an accessibility interface of its own. The factory handed to Qt's
 * accessibility framework answers only for objects whose class name is ostrel::ChapterCell and
 * that also cast to ChapterCell. For everything else it returns null, so Qt uses its default
 * interfaces. installPassageAccessibility registers that factory at most once per process.
 */
#include "app/widgets/passage/passage_accessible.h"

#include "app/widgets/passage/chapter_grid.h"

#include <QAccessibleWidget>

namespace ostrel {

namespace {

class ChapterCellAccessible : public QAccessibleWidget {
public:
    explicit ChapterCellAccessible(ChapterCell *cell) : QAccessibleWidget(cell, QAccessible::Button) {}

    ChapterCell *cell() const { return static_cast<ChapterCell *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return cell()->accessibleName();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        // Read from the cell each time the state is asked for, so it follows the latest setCurrent
        // without being stored here.
        state.selected = cell()->isCurrent();
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction())
            cell()->click();
    }
};

QAccessibleInterface *passageAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("ostrel::ChapterCell")) {
        if (auto *cell = qobject_cast<ChapterCell *>(object))
            return new ChapterCellAccessible(cell);
    }
    return nullptr;
}

} // namespace

void installPassageAccessibility()
{
    // A function-local static is initialised once, and thread-safely, so the call every new cell
    // makes registers the factory only the first time.
    static const bool installed = [] {
        QAccessible::installFactory(passageAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace ostrel
