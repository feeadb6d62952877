#pragma once

// A page's app bar, in the theme's top-bar look: the leading control, the title, the actions
// from left to right at the end, and an optional row below (a tab bar). Without a leading
// control of its own it shows the usual back button ("app-bar-back") while the page stack that
// holds it can go back from its page; the button asks the stack as a back key would.
//
//   auto *bar = new PageAppBar(copy.notes(), page);
//   bar->setLeading(new AppMenuButtonSlot);
//   bar->addAction(makeIconButton(QStringLiteral("notes-create"), QStringLiteral("add")));

#include <QPointer>
#include <QWidget>

class QBoxLayout;
class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

namespace ostrel {

class ElidedLabel;

class PageAppBar : public QWidget {
    Q_OBJECT
public:
    explicit PageAppBar(const QString &title = QString(), QWidget *parent = nullptr);

    static constexpr int kHeight = 56;

    void setTitle(const QString &title);
    QString title() const;
    ElidedLabel *titleLabel() const { return m_title; }

    // Replaces the back button by the widget (taken over); nullptr brings the back button back.
    void setLeading(QWidget *leading);
    // Adds a control after the ones already at the end (taken over).
    void addAction(QWidget *action);
    // Puts the widget below the bar's row (taken over), replacing an earlier one.
    void setBottom(QWidget *bottom);
    QWidget *bottom() const { return m_bottom; }

    QToolButton *backButton() const { return m_back; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateBack();

    QVBoxLayout *m_column = nullptr;
    QHBoxLayout *m_row = nullptr;
    QHBoxLayout *m_actions = nullptr;
    QToolButton *m_back = nullptr;
    QPointer<QWidget> m_leading;
    ElidedLabel *m_title = nullptr;
    QPointer<QWidget> m_bottom;
    bool m_followsScopes = false;
};

} // namespace ostrel
