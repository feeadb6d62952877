/*
 * Fills the drawer's options with the given page stack and Bible service, plus a factory that
 * builds the daily-verse settings screen in the requested language.
 */
#include "app/screens/my_page/app_drawer_options.h"

#include "app/screens/verse_notification_settings/verse_notification_settings_screen.h"

namespace ostrel {

AppDrawer::Options appDrawerOptions(VerseSettingsSession::Services verseSettings, PageStack *pages, BibleService *bible)
{
    AppDrawer::Options options;
    options.pages = pages;
    options.bible = bible;
    // The services are captured by value, so every page the menu makes later gets the same ones.
    options.makeDailyVersePage = [verseSettings](UiLanguage language) -> QWidget * {
        return new VerseNotificationSettingsScreen(language, verseSettings);
    };
    return options;
}

} // namespace ostrel
