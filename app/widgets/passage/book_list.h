#pragma once

// The book step's list ("panel-book-list"): one row per book ("panel-book-" and the book id),
// its short name on one line. The row of the book being read stands on the primary colour in
// bold. The rows are made once per index; a search only shows and hides them. Rows never take
// the focus on a click.
//
// The list is one Tab stop: one shown row takes the focus by Tab (the book being read, or the
// first match of a search), Up, Down, Page Up, Page Down, Home and End move the focus among the
// shown rows, and Return, Enter or Space opens the focused book. Up from the first row, and
// typing, go back to the search (onLeave).

#include "app/models/bible_index.h"
#include "app/widgets/kit/kit_button.h"

#include <QHash>
#include <QList>
#include <QScrollArea>

#include <functional>

class QVBoxLayout;

namespace ostrel {

class BookRow : public KitButton {
    Q_OBJECT
public:
    BookRow(const BookMeta &book, QWidget *parent = nullptr);

    const BookMeta &book() const { return m_book; }
    bool isReading() const { return m_reading; }
    void setReading(bool reading);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BookMeta m_book;
    bool m_reading = false;
};

class BookList : public QScrollArea {
    Q_OBJECT
public:
    // What leaves the list for the search field: Up from the first row (no text), or typed text.
    using OnLeave = std::function<void(const QString &typed)>;

    BookList(std::function<void(const BookMeta &)> onChosen, OnLeave onLeave = {}, QWidget *parent = nullptr);

    // Makes one row per book, in order.
    void setBooks(const QList<BookMeta> &books);
    // Shows the rows of these books only (in the order made).
    void showOnly(const QList<BookMeta> &books);
    void setReading(const QString &bookId);
    // The row of the book, or nullptr.
    BookRow *row(const QString &bookId) const;
    // Scrolls the reading book's row to `alignment` of the visible height, when it shows.
    void revealReading(double alignment);
    // The row that Tab reaches; the first shown row becomes it (a search's first match).
    BookRow *tabStop() const { return m_tabStop; }
    void tabStopToFirstShown();
    // Puts the keyboard on the row that Tab reaches.
    void focusTabStop();
    // The rows shown now, in order.
    QList<BookRow *> shownRows() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setTabStop(BookRow *row, bool focus);

    std::function<void(const BookMeta &)> m_onChosen;
    OnLeave m_onLeave;
    QList<BookRow *> m_ordered;
    BookRow *m_tabStop = nullptr;
    QWidget *m_content;
    QVBoxLayout *m_rows;
    QHash<QString, BookRow *> m_byId;
    QString m_reading;
};

} // namespace ostrel
