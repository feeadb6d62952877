#pragma once

// The few texts the account link guide and dialog hold themselves, in the three UI languages.

#include "app/l10n/ui_language.h"

#include <QString>

namespace ostrel {

struct AccountLinkTexts {
    // "Keep your notes safe": the guide's and the dialog's title.
    static QString title(UiLanguage language);
    // "Not now": the guide's later action.
    static QString notNow(UiLanguage language);
};

} // namespace ostrel
