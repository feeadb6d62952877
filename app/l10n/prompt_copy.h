#pragma once

// The launch prompts' own texts in the three UI languages (app_texts.h).

#include "app/l10n/ui_language.h"

#include <QString>

namespace ostrel {

struct PromptTexts;

class PromptCopy {
public:
    explicit PromptCopy(UiLanguage language) : m_language(language) {}

    QString verseTitle() const;
    QString verseBody() const;
    QString allow() const;
    QString notNow() const; // the shared one
    QString optionalTitle() const;
    QString requiredTitle() const;
    QString fallbackBody() const;
    QString later() const;
    QString update() const;
    QString unavailable() const;

private:
    const PromptTexts &texts() const;

    UiLanguage m_language;
};

} // namespace ostrel
