#pragma once

// What the first page says, once, when the stored data could not be read at start and was kept
// aside under another name (the store starts empty then): in the three UI languages, Korean for
// ko, Norvan for nw, English otherwise.

#include "app/l10n/ui_language.h"

#include <QString>

namespace ostrel {

class KeptAsideCopy {
public:
    explicit KeptAsideCopy(UiLanguage language) : m_language(language) {}

    QString title() const;
    // The body, naming the file where the unreadable data now is.
    QString body(const QString &keptAs) const;
    QString ok() const;

private:
    UiLanguage m_language;
};

} // namespace ostrel
