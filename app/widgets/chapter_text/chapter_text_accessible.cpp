/*
 * Registers an accessibility factory that gives each VerseColumn a grouping interface and each
 * ChapterRegion handle an interface of its own. The column's children are the handles in its
 * regions() list. A row's number cell is a QObject child of the row handle, so it appears as the
 * row's only child and finds the row as its parent. Rects are kept in column coordinates and
 * mapped to global ones for the tools. Only a cell exposes the press action, which taps its verse
 * through the column.
 */
#include "app/widgets/chapter_text/chapter_text_accessible.h"

#include "app/widgets/chapter_text/chapter_block.h"
#include "app/widgets/chapter_text/chapter_region.h"
#include "app/widgets/chapter_text/verse_column.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QPointer>

namespace ostrel {

namespace {

// Child indices are positions in column()->regions(); child, indexOfChild and childAt all read
// that same list.
class ColumnAccessible : public QAccessibleWidget {
public:
    explicit ColumnAccessible(VerseColumn *column) : QAccessibleWidget(column, QAccessible::Grouping) {}

    VerseColumn *column() const { return static_cast<VerseColumn *>(widget()); }

    int childCount() const override { return int(column()->regions().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<ChapterRegion *> &regions = column()->regions();
        if (index < 0 || index >= regions.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(regions[index]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        // A child whose object is not a ChapterRegion casts to null and is not found in the list,
        // so it gives -1.
        return int(column()->regions().indexOf(qobject_cast<ChapterRegion *>(child->object())));
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Tools pass global coordinates while region rects are in the column's, so the point is
        // mapped first and the regions are searched in order.
        const QPoint local = column()->mapFromGlobal(QPoint(x, y));
        for (ChapterRegion *region : column()->regions()) {
            if (region->rect().contains(local))
                return QAccessible::queryAccessibleInterface(region);
        }
        return nullptr;
    }
};

class RegionAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit RegionAccessible(ChapterRegion *region) : QAccessibleObject(region), m_region(region) {}

    // A cell's QObject parent is its row handle, which makes the row its accessible parent;
    // headings and rows sit directly under the column.
    QAccessibleInterface *parent() const override
    {
        if (m_region->part() == ChapterRegion::Part::cell)
            return QAccessible::queryAccessibleInterface(m_region->parent());
        return QAccessible::queryAccessibleInterface(m_region->column());
    }
    int childCount() const override { return cell() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && cell() ? QAccessible::queryAccessibleInterface(cell()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == cell() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        ChapterRegion *c = cell();
        // The cell's rect is in column coordinates; only its top left is mapped to global, and the
        // size is kept.
        if (c && QRect(c->column()->mapToGlobal(c->rect().topLeft()), c->rect().size()).contains(x, y))
            return QAccessible::queryAccessibleInterface(c);
        return nullptr;
    }
    QRect rect() const override
    {
        const QRect local = m_region->rect();
        return QRect(m_region->column()->mapToGlobal(local.topLeft()), local.size());
    }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return {};
        // Only the name is given. A row's name leads with its verse number, because the row's text
        // is the verse text alone.
        if (m_region->part() == ChapterRegion::Part::row) {
            const ChapterBlock *block = m_region->column()->block(m_region->block());
            return block ? block->number() + QLatin1Char(' ') + m_region->text() : QString();
        }
        return m_region->text();
    }
    QAccessible::Role role() const override
    {
        switch (m_region->part()) {
        case ChapterRegion::Part::heading:
            return QAccessible::Heading;
        case ChapterRegion::Part::row:
            return QAccessible::Paragraph;
        case ChapterRegion::Part::cell:
            return QAccessible::Button;
        }
        return QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !m_region->column()->isVisible();
        // The cell is the one part that acts, so it alone is not read-only.
        state.readOnly = m_region->part() != ChapterRegion::Part::cell;
        state.selectableText = m_region->part() == ChapterRegion::Part::row;
        return state;
    }
    // Only a cell hands out the action interface, so headings and rows advertise no actions.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface && m_region->part() == ChapterRegion::Part::cell)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // The number cell's press taps its verse.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // m_region is a QPointer, so once the handle is deleted the press does nothing.
        if (name == pressAction() && m_region)
            m_region->column()->tapRow(m_region->block());
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    ChapterRegion *cell() const
    {
        if (m_region->part() != ChapterRegion::Part::row)
            return nullptr;
        // makeHandles gives each row exactly one direct ChapterRegion child, its number cell.
        return m_region->findChild<ChapterRegion *>(QString(), Qt::FindDirectChildrenOnly);
    }

    QPointer<ChapterRegion> m_region;
};

// The class name is matched with its namespace and then confirmed by qobject_cast. Any other
// object gets nullptr, which leaves it to Qt's other factories.
QAccessibleInterface *chapterTextAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("ostrel::VerseColumn")) {
        if (auto *column = qobject_cast<VerseColumn *>(object))
            return new ColumnAccessible(column);
    }
    if (className == QLatin1String("ostrel::ChapterRegion")) {
        if (auto *region = qobject_cast<ChapterRegion *>(object))
            return new RegionAccessible(region);
    }
    return nullptr;
}

} // namespace

void installChapterTextAccessibility()
{
    // The function-local static runs the lambda once per process, so each new column's call
    // installs the factory no more than once.
    static const bool installed = [] {
        QAccessible::installFactory(chapterTextAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace ostrel
