#pragma once

// The account-link dialog's texts on top of AppCopy. It keeps no state beyond the copy's
// language: make one from the AppCopy in use, e.g. AuthCopy(copy).forgotPassword().

#include "app/l10n/app_copy.h"

#include <QString>

namespace ostrel {

struct AuthTexts;

class AuthCopy {
public:
    explicit AuthCopy(const AppCopy &copy) : m_language(copy.language()) {}

    QString forgotPassword() const;
    QString confirmPassword() const;
    QString passwordMismatch() const;
    QString appleSetup() const;
    QString resetNeedEmail() const;
    QString resetSent(const QString &email) const;

private:
    const AuthTexts &texts() const;

    UiLanguage m_language;
};

} // namespace ostrel
