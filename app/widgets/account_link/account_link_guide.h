#pragma once

// A card that explains why to connect the profile to an account ("accountLinkGuide"): the
// title, the welcome texts, the same in Norvan under other UI languages, and a wrapping row
// with "Connect an account" ("accountLinkConnect", only when connecting is possible and an
// action is given) and "Not now" ("accountLinkLater", only with a later action). The Bible
// books page's prompt, My page and profile selection show it; with no buttons it only
// explains.

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;

namespace ostrel {

class AppCopy;

class AccountLinkGuide : public QFrame {
    Q_OBJECT
public:
    struct Options {
        std::function<void()> onConnect;
        std::function<void()> onLater;
        bool canConnect = false;
    };

    // Without buttons: it only explains.
    explicit AccountLinkGuide(QWidget *parent = nullptr);
    explicit AccountLinkGuide(Options options, QWidget *parent = nullptr);

    QPushButton *connectButton() const { return m_connect; }
    QPushButton *laterButton() const { return m_later; }

private:
    void retranslate(const AppCopy &copy);

    Options m_options;
    QLabel *m_title = nullptr;
    QLabel *m_body = nullptr;
    QLabel *m_offline = nullptr;
    QLabel *m_norvanTitle = nullptr;
    QLabel *m_norvanBody = nullptr;
    QPushButton *m_connect = nullptr;
    QPushButton *m_later = nullptr;
};

} // namespace ostrel
