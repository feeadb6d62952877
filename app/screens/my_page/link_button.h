#pragma once

// A compact, start-aligned text button that opens a web address in the browser. When the
// address cannot be opened, a message shows the address itself for 4 seconds, so the user
// can still find the page. A plain QPushButton, so it takes the kit's text-button look.

class QPushButton;
class QString;
class QWidget;

namespace ostrel {

QPushButton *makeLinkButton(const QString &key, const QString &label, const QString &address, QWidget *parent);

} // namespace ostrel
