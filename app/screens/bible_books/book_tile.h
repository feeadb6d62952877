#pragma once

// One book of the Bible books page ("book-tile-" and the book id): a circle with the book's
// order number, the short name as title (16, weight 500), the chapter count below it (14,
// muted) and a small forward arrow. Self-painted, so that 66 of them open fast.

#include "app/models/bible_index.h"
#include "app/widgets/kit/kit_button.h"

namespace ostrel {

class BookTile : public KitButton {
    Q_OBJECT
public:
    BookTile(const BookMeta &book, const QString &chapterCountText, QWidget *parent = nullptr);

    // The circle behind the order number in the light theme (the dark one uses the theme's
    // highest surface container).
    static constexpr qint64 kLightCircleColor = 0xFFE9E0CC;

    const BookMeta &book() const { return m_book; }
    const QString &chapterCountText() const { return m_chapterCount; }
    // Shows the book (of the same id) as another translation or language names it.
    void setBook(const BookMeta &book, const QString &chapterCountText);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BookMeta m_book;
    QString m_chapterCount;
};

} // namespace ostrel
