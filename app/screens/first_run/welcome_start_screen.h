#pragma once

// The second first-run page ("welcome-start"): what profiles and accounts are for, in the
// language it is given (not the language scope's), with "Create a profile"
// ("welcome-create-profile") and "Not now" ("welcome-skip"). It keeps no state: the root
// decides what each button leads to.

#include "app/l10n/ui_language.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace ostrel {

class WelcomeStartScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr double kLogoSize = 72;

    WelcomeStartScreen(UiLanguage language, std::function<void()> onCreateProfile, std::function<void()> onSkip,
                       QWidget *parent = nullptr);

    UiLanguage language() const { return m_language; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    UiLanguage m_language;
    QPushButton *m_create = nullptr;
};

} // namespace ostrel
