#pragma once

// What the window shows while the app starts ("splash"): the logo, the Norvan word for
// "Bible" (the same in every UI language), a small spinner and "Loading…", centred.

#include <QWidget>

namespace ostrel {

class SplashScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr double kLogoSize = 112;
    static constexpr int kSpinnerSize = 22;
    static inline const QString kLoadingText = QStringLiteral("Loading\u2026");

    explicit SplashScreen(QWidget *parent = nullptr);
};

} // namespace ostrel
