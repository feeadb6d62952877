#pragma once

// A row of tabs under an app bar: the selected tab's label in the theme's primary colour with
// an indicator 2 thick beneath it, the others in the on-surface-variant colour. The tabs share
// the full width; when the text is enlarged so far that labels would be cut (largeTabText),
// the row scrolls sideways and its tabs are centred. A click or the keyboard (Left, Right,
// Home, End on a focused tab) selects a tab. TabPages shows the page of the selected tab.
//
//   auto *tabs = new TabBar;
//   tabs->addTab(QStringLiteral("tab-bookmarks"), copy.bookmarks());
//   appBar->setBottom(tabs);
//   auto *pages = new TabPages(tabs);
//   pages->addPage(bookmarksList);
//
// Each tab is a checkable button keyed as given.

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class QHBoxLayout;
class QScrollArea;

namespace ostrel {

class TabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;
    static constexpr int kIndicatorThickness = 2;

    explicit TabBar(QWidget *parent = nullptr);

    int addTab(const QString &key, const QString &label);
    void setTabText(int index, const QString &label);
    int count() const { return int(m_tabs.size()); }
    QAbstractButton *tab(int index) const { return m_tabs.value(index); }

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);

    // Whether the row scrolls sideways (enlarged text) rather than sharing the width.
    bool isScrollable() const { return m_scrollable; }

signals:
    void currentChanged(int index);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateMode();
    void select(int index, bool focus);

    QScrollArea *m_area;
    QWidget *m_strip;
    QHBoxLayout *m_row;
    QList<QAbstractButton *> m_tabs;
    int m_current = -1;
    bool m_scrollable = false;
    bool m_following = false;
};

} // namespace ostrel
