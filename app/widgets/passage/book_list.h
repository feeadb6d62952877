#pragma once

// The book step's list ("panel-book-list"): one row per book ("panel-book-" and the book id),
// its short name on one line. The row of the book being read stands on the primary colour in
// bold. The rows are made once per index; a search only shows and hides them. Rows never take
// the focus on a click.

#include "app/models/bible_index.h"

#include <QAbstractButton>
#include <QHash>
#include <QList>
#include <QScrollArea>

#include <functional>

class QVBoxLayout;

namespace ostrel {

class BookRow : public QAbstractButton {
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
    BookList(std::function<void(const BookMeta &)> onChosen, QWidget *parent = nullptr);

    // Makes one row per book, in order.
    void setBooks(const QList<BookMeta> &books);
    // Shows the rows of these books only (in the order made).
    void showOnly(const QList<BookMeta> &books);
    void setReading(const QString &bookId);
    // The row of the book, or nullptr.
    BookRow *row(const QString &bookId) const;
    // Scrolls the reading book's row to `alignment` of the visible height, when it shows.
    void revealReading(double alignment);

private:
    std::function<void(const BookMeta &)> m_onChosen;
    QWidget *m_content;
    QVBoxLayout *m_rows;
    QHash<QString, BookRow *> m_byId;
    QString m_reading;
};

} // namespace ostrel
