#pragma once

// App-wide settings that belong to no profile: theme mode, UI language, Bible translation
// and the first-run flags, kept in the preferences store.
//
// Every setter sets its field and notifies at once, so the UI shows the new value before
// the store holds it, and then waits for the store's writes. It never compares with the old
// value, and a failed write is only logged: the field keeps the new value for this run.

#include "app/l10n/ui_language.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace ostrel {

class PreferencesStore;

enum class ThemeMode { system, light, dark };

// "system", "light" or "dark".
QString themeModeName(ThemeMode mode);
// The mode whose name equals the text exactly, else system.
ThemeMode themeModeFromName(const QString &name);

class AppSettings : public QObject {
    Q_OBJECT

public:
    // An empty folder means the store's default folder.
    explicit AppSettings(QString storeFolder = {}, QObject *parent = nullptr);

    ThemeMode themeMode() const { return m_themeMode; }
    bool accountPromptDismissed() const { return m_accountPromptDismissed; }
    // The language stored last; none until one is stored.
    std::optional<UiLanguage> uiLanguage() const { return m_uiLanguage; }
    bool languageChosen() const { return m_languageChosen; }
    // The UI language every page shows: the stored one once the user has chosen, English
    // before that, and English in place of Korean for anyone but the administrator.
    UiLanguage shownLanguage(bool isAdmin) const;
    bool welcomeSeen() const { return m_welcomeSeen; }
    // The stored id as it is, not normalised; "hlv" when none is stored.
    const QString &bibleTranslation() const { return m_bibleTranslation; }
    bool translationChosen() const { return m_translationChosen; }
    // Where the stored data was kept aside because it could not be read, when the store opened
    // (it started empty then); empty when nothing was.
    QString storeKeptAside() const;

    // Reads every field from the store, then notifies once. Fails when the store cannot be
    // opened or a key holds a value of the wrong type; the fields are then unchanged.
    QCoro::Task<> load();

    QCoro::Task<> setThemeMode(ThemeMode mode);
    // Unknown ids become "hlv"; marks the translation as chosen.
    QCoro::Task<> setBibleTranslation(QString id);
    // Korean is stored only for the administrator; anyone else gets English.
    QCoro::Task<> setLanguage(UiLanguage language, bool isAdmin);
    // The first-run choice: stores the language as given, and the translation follows it
    // ("hlv" for Norvan, "bsb" otherwise) unless the user has chosen one.
    QCoro::Task<> chooseLanguage(UiLanguage language);
    QCoro::Task<> markWelcomeSeen();
    QCoro::Task<> dismissAccountPrompt();

    static inline const QString kThemeModeKey = QStringLiteral("themeMode");
    static inline const QString kAccountPromptDismissedKey = QStringLiteral("accountLinkPrompt.dismissed");
    static inline const QString kUiLanguageKey = QStringLiteral("uiLanguage");
    static inline const QString kLanguageChosenKey = QStringLiteral("uiLanguage.chosen");
    static inline const QString kWelcomeSeenKey = QStringLiteral("welcome.seen");
    static inline const QString kBibleTranslationKey = QStringLiteral("bibleTranslation");
    static inline const QString kTranslationChosenKey = QStringLiteral("bibleTranslation.chosen");

signals:
    void changed();

private:
    // One key and its stored form: a text or a flag.
    struct Write {
        QString key;
        std::variant<QString, bool> value;
    };
    // Issues the writes in order within one turn, then waits for them; failures are logged.
    QCoro::Task<> save(QList<Write> writes);

    QString m_storeFolder;
    std::shared_ptr<PreferencesStore> m_store; // none until `load` has opened it

    ThemeMode m_themeMode = ThemeMode::system;
    bool m_accountPromptDismissed = false;
    std::optional<UiLanguage> m_uiLanguage;
    bool m_languageChosen = false;
    bool m_welcomeSeen = false;
    QString m_bibleTranslation = QStringLiteral("hlv");
    bool m_translationChosen = false;
};

} // namespace ostrel
