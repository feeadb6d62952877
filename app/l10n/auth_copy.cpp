/*
 * Serves the account-link dialog's texts for the language taken from the AppCopy at construction.
 * texts() passes the English, Norvan and Korean AuthTexts tables to textsFor, and each accessor
 * converts one UTF-8 field of the chosen table to a QString on every call, caching nothing.
 */
#include "app/l10n/auth_copy.h"

#include "app/l10n/app_texts.h"

namespace ostrel {

const AuthTexts &AuthCopy::texts() const
{
    return textsFor(m_language, authTextsEn, authTextsNw, authTextsKo);
}

QString AuthCopy::forgotPassword() const { return QString::fromUtf8(texts().forgotPassword); }
QString AuthCopy::confirmPassword() const { return QString::fromUtf8(texts().confirmPassword); }
QString AuthCopy::passwordMismatch() const { return QString::fromUtf8(texts().passwordMismatch); }
QString AuthCopy::appleSetup() const { return QString::fromUtf8(texts().appleSetup); }
QString AuthCopy::resetNeedEmail() const { return QString::fromUtf8(texts().resetNeedEmail); }
// The address replaces %1 in the chosen language's text.
QString AuthCopy::resetSent(const QString &email) const { return QString::fromUtf8(texts().resetSent).arg(email); }

} // namespace ostrel
