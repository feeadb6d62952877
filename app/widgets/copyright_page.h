#pragma once

// The copyright page that the side menu and My page push (key "copyright-page"): an app bar
// with the given title over a scrolling list, 20 on every side, holding the copyright
// statement.

#include <QWidget>

namespace ostrel {

class CopyrightStatement;
class PageAppBar;

class CopyrightPage : public QWidget {
    Q_OBJECT
public:
    explicit CopyrightPage(const QString &title, QWidget *parent = nullptr);

    PageAppBar *appBar() const { return m_bar; }
    CopyrightStatement *statement() const { return m_statement; }

private:
    PageAppBar *m_bar;
    CopyrightStatement *m_statement;
};

} // namespace ostrel
