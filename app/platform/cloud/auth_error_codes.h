#pragma once

#include <QString>

namespace ostrel {

// The client code of an authentication service's error text: "EMAIL_EXISTS" gives
// "email-already-in-use"; a text with details ("WEAK_PASSWORD : Password should be at
// least 6 characters") is read by its leading name; an unknown text gives "internal-error".
QString authCodeOfServerText(const QString &serverText);

} // namespace ostrel
