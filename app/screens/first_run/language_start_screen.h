#pragma once

// The first page of a new installation ("language-start"): the logo, the product's name in
// English and Norvan, the question in both languages, and one button per language
// ("choose-english", "choose-norvan"). It keeps no state: a press reports the language, and
// the root moves on once the choice is stored. Its texts never follow the UI language, since
// none is chosen yet; only the colour of the English name follows the theme.

#include "app/l10n/ui_language.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace ostrel {

class LanguageStartScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr double kLogoSize = 120;
    static constexpr qint64 kNameColorDark = 0xFF9FD6FB;
    static constexpr qint64 kNameColorLight = 0xFF062E62;

    explicit LanguageStartScreen(std::function<void(UiLanguage)> onChosen, QWidget *parent = nullptr);

    QPushButton *englishButton() const { return m_english; }
    QPushButton *norvanButton() const { return m_norvan; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::function<void(UiLanguage)> m_onChosen;
    QPushButton *m_english = nullptr;
    QPushButton *m_norvan = nullptr;
};

} // namespace ostrel
