#pragma once

// My page's own texts in the three UI languages (Korean for ko, Norvan for nw, English
// otherwise): the link rows, the account deletion and the licence card's link buttons. Its
// other texts are the shared AppCopy's. The four page names are the side menu's words.

#include "app/l10n/ui_language.h"

#include <QString>

namespace ostrel {

struct MyPageTexts;

class MyPageCopy {
public:
    explicit MyPageCopy(UiLanguage language) : m_language(language) {}

    UiLanguage language() const { return m_language; }

    // Links
    QString dailyVerse() const;
    QString dailyVerseTimes() const;
    QString copyright() const;
    QString privacyPolicy() const;
    QString support() const;
    QString versions() const;
    // Account deletion
    QString deleteAccount() const;
    QString deleteTitle() const;
    QString deleteBody() const;
    QString cancel() const;
    QString deleteLabel() const;
    QString accountDeleted() const;
    QString recentLoginNeeded() const;
    QString appleRevokeCancelled() const;
    QString appleRevokeFailed() const;
    // Licence card
    QString sourceText() const;
    QString publisher() const;
    QString halvren() const;

private:
    const MyPageTexts &texts() const;

    UiLanguage m_language;
};

} // namespace ostrel
