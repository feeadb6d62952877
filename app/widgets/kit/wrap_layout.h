#pragma once

// Lays its items out in rows from the left, starting a new row when the next item would not
// fit; rows are as tall as their tallest item. Gives its height for a width, so sheets size
// themselves to the rows they need.

#include <QLayout>
#include <QList>

namespace ostrel {

class WrapLayout : public QLayout {
public:
    WrapLayout(int horizontalSpacing, int verticalSpacing, QWidget *parent = nullptr);
    ~WrapLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the items (or only measures, when `apply` is false); returns the height used.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_horizontalSpacing;
    int m_verticalSpacing;
};

} // namespace ostrel
