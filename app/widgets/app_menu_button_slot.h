#pragma once

// The place of the menu button in a page's app bar. It follows the nearest AppMenuScope:
// it holds the button (made once, by appMenuButton) while the scope's showButton is true and
// is empty otherwise, and keeps the button's tooltip in the language of the nearest
// AppCopyScope. It finds its scopes when it is first shown inside them, so a page may make
// it before the page is placed. Empty, it takes no room: put it first in the bar.

#include <QPointer>
#include <QWidget>

class QToolButton;

namespace ostrel {

class AppMenuButtonSlot : public QWidget {
    Q_OBJECT
public:
    explicit AppMenuButtonSlot(QWidget *parent = nullptr);

    // The button while it is shown; nullptr otherwise.
    QToolButton *button() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void follow();
    void update(bool showButton);

    QPointer<QObject> m_menuScope;
    QPointer<QObject> m_copyScope;
    QToolButton *m_button = nullptr;
};

} // namespace ostrel
