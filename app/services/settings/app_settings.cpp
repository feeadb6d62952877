/*
 * Stores and restores the app-wide settings. load opens the preferences store, reads every key,
 * then assigns the fields and emits changed once. Each setter updates its fields, emits changed
 * and returns the task from save, which writes the affected keys through the store that load
 * opened, or opens one itself when load has not run. The theme-mode name functions map each mode
 * to its stored text and back.
 */
#include "app/services/settings/app_settings.h"

#include "app/core/debug_log.h"
#include "app/l10n/languages.h"
#include "app/platform/preferences_store.h"
#include "app/widget_tree/alive.h"

#include <vector>

namespace ostrel {

QString themeModeName(ThemeMode mode)
{
    // ThemeMode::system breaks out to the shared return, so a value outside the enum also gives
    // "system".
    switch (mode) {
    case ThemeMode::light:
        return QStringLiteral("light");
    case ThemeMode::dark:
        return QStringLiteral("dark");
    case ThemeMode::system:
        break;
    }
    return QStringLiteral("system");
}

ThemeMode themeModeFromName(const QString &name)
{
    // Matching goes through themeModeName, so the two stay each other's inverse; e.g. "Dark" with
    // a capital letter matches nothing and gives system.
    for (ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark}) {
        if (name == themeModeName(mode))
            return mode;
    }
    return ThemeMode::system;
}

AppSettings::AppSettings(QString storeFolder, QObject *parent) : QObject(parent), m_storeFolder(std::move(storeFolder)) {}

QString AppSettings::storeKeptAside() const
{
    // Empty until load has opened the store; a store that save opens for itself is never kept
    // here.
    return m_store ? m_store->keptAside() : QString();
}

QCoro::Task<> AppSettings::load()
{
    const Alive alive(this);
    auto opening = PreferencesStore::open(m_storeFolder);
    const std::shared_ptr<PreferencesStore> s = co_await opening;
    if (!alive)
        co_return; // gone with its window while the file was read
    // Kept before the reads, so even if a read throws, later saves use this store.
    m_store = s;
    // Everything is read before any field changes, so a failed read leaves the fields as they were.
    const ThemeMode themeMode = themeModeFromName(s->getString(kThemeModeKey).value_or(QString()));
    const bool accountPromptDismissed = s->getBool(kAccountPromptDismissedKey).value_or(false);
    const std::optional<QString> language = s->getString(kUiLanguageKey);
    const bool languageChosen = s->getBool(kLanguageChosenKey).value_or(false);
    const bool welcomeSeen = s->getBool(kWelcomeSeenKey).value_or(false);
    // No stored translation reads as "hlv", the same as the field's initial value.
    const QString bibleTranslation = s->getString(kBibleTranslationKey).value_or(translation::kHlv);
    const bool translationChosen = s->getBool(kTranslationChosenKey).value_or(false);

    m_themeMode = themeMode;
    m_accountPromptDismissed = accountPromptDismissed;
    // A missing key gives no language; a stored name is mapped by uiLanguageFromName, which yields
    // an optional.
    m_uiLanguage = language ? uiLanguageFromName(*language) : std::nullopt;
    m_languageChosen = languageChosen;
    m_welcomeSeen = welcomeSeen;
    m_bibleTranslation = bibleTranslation;
    m_translationChosen = translationChosen;
    emit changed();
}

QCoro::Task<> AppSettings::save(QList<Write> writes)
{
    // Nothing of this object is touched after a suspension: it may be gone by then.
    std::shared_ptr<PreferencesStore> s = m_store;
    const QString folder = m_storeFolder;
    try {
        if (!s)
            s = co_await PreferencesStore::open(folder);
        // All writes are started before any is awaited; awaiting them afterwards collects each
        // one's failure.
        std::vector<QCoro::Task<>> pending;
        for (const Write &w : writes) {
            // Texts go to setString; every other value is the bool alternative.
            if (const QString *text = std::get_if<QString>(&w.value))
                pending.push_back(s->setString(w.key, *text));
            else
                pending.push_back(s->setBool(w.key, std::get<bool>(w.value)));
        }
        for (auto &task : pending)
            co_await task;
    } catch (const PreferencesError &e) {
        debugLog(QStringLiteral("AppSettings: could not save settings: ") + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<> AppSettings::setThemeMode(ThemeMode mode)
{
    m_themeMode = mode;
    emit changed();
    // Not a coroutine itself: the field and signal change at once, and the caller gets save's
    // task.
    return save({{kThemeModeKey, themeModeName(mode)}});
}

QCoro::Task<> AppSettings::setBibleTranslation(QString id)
{
    // The normalised id is both the field and the stored value, so after this call the field never
    // holds the raw argument.
    m_bibleTranslation = normalizeTranslation(id);
    m_translationChosen = true;
    emit changed();
    return save({{kBibleTranslationKey, m_bibleTranslation}, {kTranslationChosenKey, true}});
}

UiLanguage AppSettings::shownLanguage(bool isAdmin) const
{
    // e.g. a stored Korean with languageChosen false still shows English.
    if (!m_languageChosen || !m_uiLanguage)
        return UiLanguage::en;
    // Korean stays stored for a non-administrator; only the shown language falls back.
    if (*m_uiLanguage == UiLanguage::ko && !isAdmin)
        return UiLanguage::en;
    return *m_uiLanguage;
}

QCoro::Task<> AppSettings::setLanguage(UiLanguage language, bool isAdmin)
{
    // e.g. Korean from a non-administrator becomes English in both the field and the store.
    const UiLanguage stored = language == UiLanguage::ko && !isAdmin ? UiLanguage::en : language;
    m_uiLanguage = stored;
    m_languageChosen = true;
    emit changed();
    return save({{kUiLanguageKey, uiLanguageCode(stored)}, {kLanguageChosenKey, true}});
}

QCoro::Task<> AppSettings::chooseLanguage(UiLanguage language)
{
    // Unlike setLanguage, Korean is stored as given here; shownLanguage still shows English to
    // anyone but the administrator.
    m_uiLanguage = language;
    m_languageChosen = true;
    QList<Write> writes{{kUiLanguageKey, uiLanguageCode(language)}, {kLanguageChosenKey, true}};
    // The translation follows the language until the user picks one; picking it here is
    // not the user's choice, so the chosen flag stays as it is.
    if (!m_translationChosen) {
        m_bibleTranslation = language == UiLanguage::nw ? translation::kHlv : translation::kBsb;
        writes.append({kBibleTranslationKey, m_bibleTranslation});
    }
    emit changed();
    return save(std::move(writes));
}

QCoro::Task<> AppSettings::markWelcomeSeen()
{
    m_welcomeSeen = true;
    emit changed();
    return save({{kWelcomeSeenKey, true}});
}

QCoro::Task<> AppSettings::dismissAccountPrompt()
{
    m_accountPromptDismissed = true;
    emit changed();
    return save({{kAccountPromptDismissedKey, true}});
}

} // namespace ostrel
