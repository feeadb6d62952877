#pragma once

// A scrolling column of button rows that is one stop in the Tab order: the row that has (or
// last had) the focus takes it when the list does. Up and Down move the focus, Home, End,
// Page Up and Page Down jump, Return and Enter press the focused row; Left, Right, Esc and
// other keys pass on to the page. Rows keep their own height (their size hint) and the full
// width; light self-painted buttons keep long lists fast to open.
//
//   auto *list = new RowList(QStringLiteral("picker-book-list"));
//   list->addRow(new MyRow(...));   // connect its clicked() yourself
//   list->finishRows();

#include <QAbstractButton>
#include <QList>
#include <QScrollArea>

namespace ostrel {

// Whether a row should draw its focus ring: it has the focus and got it from the keyboard
// (not from a page that just opened, nor from a click).
bool rowShowsFocus(const QWidget *row);

class RowList : public QScrollArea {
    Q_OBJECT
public:
    explicit RowList(const QString &key, QWidget *parent = nullptr);

    // Space above the first row and below the last.
    void setPadding(int top, int bottom);

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    QAbstractButton *rowAt(int index) const { return m_rows.value(index, nullptr); }
    // Takes the row; call finishRows() after the last one.
    void addRow(QAbstractButton *row);
    void finishRows();
    // Deletes every row.
    void clearRows();

    // The row that takes the focus when the list does.
    QAbstractButton *currentRow() const { return rowAt(m_current); }
    int currentIndex() const { return m_current; }
    // Makes the row the list's focus stop (without focusing it).
    void setCurrentIndex(int index);
    // Focuses the current row as the keyboard would (its focus ring shows).
    void focusByKey();

    int scrollOffset() const;
    // Scrolls to the offset; before the list is shown, once it is laid out.
    void setScrollOffset(int offset);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void layOutRows();
    bool rowKey(QAbstractButton *row, QKeyEvent *event);
    void applyPendingOffset();
    void focusRow(QAbstractButton *row);

    QWidget *m_content;
    QList<QAbstractButton *> m_rows;
    int m_current = 0;
    int m_top = 0;
    int m_bottom = 0;
    int m_pendingOffset = -1;
    bool m_keyFocus = false; // the focus is being moved by a key
};

} // namespace ostrel
