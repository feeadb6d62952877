/*
 * Serves the launch prompts' texts for one language. texts() chooses among the English, Norvan and
 * Korean PromptTexts tables, and each accessor converts one UTF-8 field to a QString per call. Not
 * now is borrowed from AppCopy so that it matches the shared text.
 */
#include "app/l10n/prompt_copy.h"

#include "app/l10n/app_copy.h"
#include "app/l10n/app_texts.h"

namespace ostrel {

const PromptTexts &PromptCopy::texts() const
{
    // The tables are passed to textsFor in the order English, Norvan, Korean.
    return textsFor(m_language, promptTextsEn, promptTextsNw, promptTextsKo);
}

// A temporary AppCopy built from the language supplies the word.
QString PromptCopy::notNow() const { return AppCopy(m_language).notNow(); }
QString PromptCopy::verseTitle() const { return QString::fromUtf8(texts().verseTitle); }
QString PromptCopy::verseBody() const { return QString::fromUtf8(texts().verseBody); }
QString PromptCopy::allow() const { return QString::fromUtf8(texts().allow); }
QString PromptCopy::optionalTitle() const { return QString::fromUtf8(texts().optionalTitle); }
QString PromptCopy::requiredTitle() const { return QString::fromUtf8(texts().requiredTitle); }
QString PromptCopy::fallbackBody() const { return QString::fromUtf8(texts().fallbackBody); }
QString PromptCopy::later() const { return QString::fromUtf8(texts().later); }
QString PromptCopy::update() const { return QString::fromUtf8(texts().update); }
QString PromptCopy::unavailable() const { return QString::fromUtf8(texts().unavailable); }

} // namespace ostrel
