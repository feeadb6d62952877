#pragma once

#include <QString>

#include <optional>

namespace ostrel {

// The language of the user interface; stored by its value name. Texts pick by index:
// 2 Korean, 1 Norvan, anything else English.
enum class UiLanguage { en = 0, nw = 1, ko = 2 };

// The language whose value name equals the text exactly ("nw"), or none.
std::optional<UiLanguage> uiLanguageFromName(const QString &name);
// The value name: "en", "nw" or "ko".
QString uiLanguageCode(UiLanguage language);

// Where start-up stands: no UI language chosen yet, welcome page not seen yet, or done.
enum class StartStep { language, welcome, ready };

} // namespace ostrel
