#pragma once

// The side menu's options as the home screen gives them: with the daily-verse settings page,
// a screen that the menu (a part of the widgets' layer) cannot name itself.
//
//   auto *drawer = new AppDrawer(profiles, settings, isAdmin, openMyPage, openChart, appDrawerOptions());

#include "app/screens/verse_notification_settings/verse_settings_session.h"
#include "app/widgets/drawer/app_drawer.h"

namespace ostrel {

// `pages` none: the outermost page stack of the menu's window; `bible` none: the shared one.
AppDrawer::Options appDrawerOptions(VerseSettingsSession::Services verseSettings = {}, PageStack *pages = nullptr,
                                    BibleService *bible = nullptr);

} // namespace ostrel
