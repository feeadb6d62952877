#pragma once

// A vertical list that makes row widgets only for the rows in view, with a margin of half a
// view above and below, and reuses the widgets of rows that leave the view for rows that come
// into it. Each row has a key: a row keeps its widget while it stays in view, also across
// setRows, so what a row widget holds of its own (a swipe under way) stays with its item. A
// widget is bound again only when its key is said to have changed or when it is reused.
//
// Heights: a row is as tall as its widget wants at the list's width (heightForWidth, else the
// size hint). Rows not made yet count with the height last measured for their key, else the
// delegate's estimate. A row widget whose size hint changes (updateGeometry) is measured
// again; when rows above the view change height, the rows in view stay where they are.
//
// A row that holds the keyboard focus is kept while it is out of view, and a row that takes
// the focus is scrolled into view, so Tab walks down the list.
//
//   VirtualList::Delegate delegate;
//   delegate.create = [](int kind) { return new NoteTile; };
//   delegate.bind = [this](QWidget *row, int index) { static_cast<NoteTile *>(row)->show(m_notes[index]); };
//   auto *list = new VirtualList(delegate);
//   list->setRows(rows);              // a key and a kind per row
//   list->setRows(rows, {changedId}); // after a change: only that row is bound again

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

namespace ostrel {

class VirtualList : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Row {
        QString key;
        int kind = 0; // rows of one kind share their widgets
        bool operator==(const Row &) const = default;
    };
    struct Delegate {
        // A new row widget of the kind; the list takes it over.
        std::function<QWidget *(int kind)> create;
        // Shows row `index` in the widget (made for the row's kind).
        std::function<void(QWidget *row, int index)> bind;
        // The height of a row not measured yet at the width. Optional: without it, the last
        // height measured for a row of the same kind, else 48.
        std::function<int(int index, int width)> estimate;
    };

    explicit VirtualList(Delegate delegate, QWidget *parent = nullptr);
    ~VirtualList() override;

    // Replaces the rows. Rows whose key stays keep their widget, bound again only when the
    // key is in `changed`.
    void setRows(QList<Row> rows, const QSet<QString> &changed = {});
    // Binds the rows of these keys again (their data changed) and measures them.
    void rebind(const QSet<QString> &keys);
    const QList<Row> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    int indexOf(const QString &key) const { return m_indexByKey.value(key, -1); }

    // Space above the first row and below the last.
    void setPadding(int top, int bottom);

    // The widget showing the row of `key` while the row is made, else nullptr.
    QWidget *widgetFor(const QString &key) const { return m_bound.value(key, nullptr); }
    // The row widgets made now, in row order.
    QList<QWidget *> shownWidgets() const;
    // How many row widgets the list has made since it began.
    int widgetsMade() const { return m_made; }

    // Where the row begins, from the top of the list's content.
    int rowTop(int index) const;
    int contentHeight() const;
    // Scrolls as little as needed to show the whole row (its top when it is taller than the view).
    void ensureRowVisible(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void layoutRows();
    void scheduleLayout();
    void ensureTops() const;
    int estimateFor(int index, int width) const;
    int measure(QWidget *widget, int width) const;
    bool reestimate(int width);
    int firstRowAt(int y) const;
    QWidget *acquire(int kind);
    void release(const QString &key);
    bool holdsFocus(const QWidget *row) const;
    void followFocus(QWidget *now);
    void updateTabOrder(const QList<QWidget *> &ordered);

    Delegate m_delegate;
    QList<Row> m_rows;
    QHash<QString, int> m_indexByKey;
    std::vector<int> m_heights;
    mutable std::vector<int> m_tops; // m_tops[i]: top of row i; m_tops[n]: the rows' height
    mutable bool m_topsDirty = true;
    QHash<QString, int> m_measured; // by key, at m_measuredWidth
    int m_measuredWidth = -1;
    QHash<int, int> m_kindHeight; // last measured height per kind

    QHash<QString, QWidget *> m_bound;
    QHash<QWidget *, QString> m_keyOf;
    QHash<QWidget *, int> m_kindOf;
    QSet<QString> m_needsBind;
    QSet<QString> m_needsMeasure;
    QHash<int, QList<QWidget *>> m_pool;
    QList<QWidget *> m_lastOrder;

    int m_padTop = 0;
    int m_padBottom = 0;
    int m_made = 0;
    bool m_layingOut = false;
    bool m_layoutQueued = false;
};

} // namespace ostrel
