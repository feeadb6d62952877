#pragma once

// The content of the copyright page that the side menu and My page open: the app and the
// publisher, the rights notices of the primary text in Norvan and in English, the contact
// line with the publisher's mail address ("copyright-contact-email"), and the status of the
// English Bibles. It is meant to stand in a scrolling list and reads the same in every UI
// language.
//
// The primary text that ships is the World English Bible, which is in the public domain: both
// notices say so, as its index does. The contact address is a build setting; without one no
// mail link is shown.
//
// Keys of its own: "copyright-norvan-notice" and "copyright-english-notice" (the notices'
// selectable texts).

#include <QString>
#include <QWidget>

class QLabel;

namespace ostrel {

class CopyrightStatement : public QWidget {
    Q_OBJECT
public:
    // With the contact address of the build.
    explicit CopyrightStatement(QWidget *parent = nullptr);
    CopyrightStatement(QString contactEmail, QWidget *parent);

    static QString norvanNotice();
    static QString englishNotice();

    // One rights-notice block: the title at weight 600, a gap of 8, and the notice as text
    // that can be selected and copied (no cursor) with a line height of 1.45. `key` names the
    // notice's text.
    static QWidget *block(const QString &title, const QString &text, const QString &key, QWidget *parent = nullptr);

    const QString &contactEmail() const { return m_contactEmail; }

private:
    QString m_contactEmail;
};

} // namespace ostrel
