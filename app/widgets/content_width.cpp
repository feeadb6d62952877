#include "app/widgets/content_width.h"

#include <QLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace ostrel {

namespace {

// One item, given the whole height and at most `maxWidth` of the width, centred.
class CentredColumnLayout : public QLayout {
public:
    CentredColumnLayout(QWidget *parent, int maxWidth) : QLayout(parent), m_maxWidth(maxWidth)
    {
        setContentsMargins(0, 0, 0, 0);
    }
    ~CentredColumnLayout() override { delete m_item; }

    void addItem(QLayoutItem *item) override
    {
        delete m_item;
        m_item = item;
    }
    int count() const override { return m_item ? 1 : 0; }
    QLayoutItem *itemAt(int index) const override { return index == 0 ? m_item : nullptr; }
    QLayoutItem *takeAt(int index) override
    {
        if (index != 0)
            return nullptr;
        return std::exchange(m_item, nullptr);
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }

    QSize sizeHint() const override
    {
        if (!m_item)
            return {};
        const QSize hint = m_item->sizeHint();
        return {std::min(hint.width(), m_maxWidth), hint.height()};
    }
    QSize minimumSize() const override { return m_item ? m_item->minimumSize() : QSize(); }
    // Wrapping text is as tall as the width it is given needs: without this, a scroll area
    // sizes the page by its size hint, and large text is squeezed into too little height.
    bool hasHeightForWidth() const override { return m_item && m_item->hasHeightForWidth(); }
    int heightForWidth(int width) const override
    {
        return m_item ? m_item->heightForWidth(std::min(width, m_maxWidth)) : -1;
    }
    int minimumHeightForWidth(int width) const override
    {
        return m_item ? m_item->minimumHeightForWidth(std::min(width, m_maxWidth)) : -1;
    }
    QSize maximumSize() const override { return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}; }

    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        if (!m_item)
            return;
        const int width = std::min(rect.width(), m_maxWidth);
        m_item->setGeometry(QRect(rect.x() + (rect.width() - width) / 2, rect.y(), width, rect.height()));
    }

private:
    QLayoutItem *m_item = nullptr;
    int m_maxWidth;
};

} // namespace

ContentWidth::ContentWidth(QWidget *child, QWidget *parent) : QWidget(parent), m_box(new QWidget(this)), m_child(child)
{
    m_box->setObjectName(QStringLiteral("content-width"));
    auto *fill = new QVBoxLayout(m_box);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->setSpacing(0);
    if (m_child)
        fill->addWidget(m_child);
    auto *outer = new CentredColumnLayout(this, kMaxWidth);
    outer->addWidget(m_box);
}

} // namespace ostrel
