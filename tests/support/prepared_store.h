#pragma once

// A store as a user leaves it: English chosen, the welcome seen, one profile reading at
// `position` (none: nothing read yet), with `translation` stored when given.

#include "app/models/reading_position.h"
#include "app/services/profiles/profile_service.h"
#include "app/services/settings/app_settings.h"
#include "tests/support/run_task.h"

#include <QString>

#include <optional>

namespace ostrel::test {

inline void prepareStore(const QString &folder, std::optional<ReadingPosition> position,
                         const QString &translation = {})
{
    AppSettings settings(folder);
    runTask(settings.load());
    runTask(settings.chooseLanguage(UiLanguage::en));
    if (!translation.isEmpty())
        runTask(settings.setBibleTranslation(translation));
    runTask(settings.markWelcomeSeen());
    ProfileService profiles(folder);
    runTask(profiles.initialize());
    runTask(profiles.selectProfile(runTask(profiles.createProfile("Ann")).profile.id));
    if (position) {
        runTask(profiles.updateReadingPosition(*position));
        runTask(profiles.flush());
    }
}

} // namespace ostrel::test
