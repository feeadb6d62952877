#pragma once

// A compact, start-aligned text button that opens a web address in the browser. When the
// address cannot be opened, a message shows the address itself for 4 seconds, so the user
// can still find the page.

#include <QPushButton>

namespace ostrel {

class LinkButton : public QPushButton {
    Q_OBJECT
public:
    LinkButton(const QString &key, const QString &label, const QString &address, QWidget *parent = nullptr);

    QString address() const { return m_address; }
    void setAddress(const QString &address) { m_address = address; }

private:
    void openAddress();

    QString m_address;
};

} // namespace ostrel
