#pragma once

// The services handle a screen test hands its screens, over the test's own fakes: the Bible
// text and the files it reads, the clock in place when this is made (a test's ManualClock when
// it is made first) and a verse-open bus of its own. What a test leaves out stays empty, as
// the app's handle never is; a test sets the rest (settings, accounts, the administrator flag)
// on `handle`. Screens keep a reference to the handle: make it outlive them.
//
//   TestScreenServices services{profiles, bible};   // declared after profiles and bible
//   services.handle.settings = &settings;
//   auto *page = new BookmarksScreen(services);

#include "app/core/clock.h"
#include "app/screens/screen_services.h"
#include "app/services/bible/bible_service.h"
#include "app/services/reminders/verse_open_bus.h"

namespace ostrel::test {

class TestScreenServices {
public:
    TestScreenServices()
    {
        handle.bus = &bus;
        handle.clock = &Clock::instance();
    }
    TestScreenServices(ProfileService &profiles, BibleService &bible) : TestScreenServices() { use(profiles, bible); }

    // For a test whose services are made after the handle.
    void use(ProfileService &profiles, BibleService &bible)
    {
        handle.profiles = &profiles;
        handle.bible = &bible;
        handle.assets = &bible.assetSource();
    }
    TestScreenServices(const TestScreenServices &) = delete;
    TestScreenServices &operator=(const TestScreenServices &) = delete;

    operator const ScreenServices &() const { return handle; }

    VerseOpenBus bus;
    ScreenServices handle;
};

} // namespace ostrel::test
