#pragma once

// Whether this build should offer or require an update, from its platform's release.
//
//   const UpdateDecision decision = decideUpdate(dismissed, config.notesForLanguageCode(code),
//                                                config.releaseFor(build::platformName));

#include "app/core/build_settings.h"
#include "app/services/updates/version_config.h"

#include <QString>

#include <optional>

namespace ostrel {

enum class UpdatePrompt { none, optional, required };

struct UpdateDecision {
    UpdatePrompt prompt = UpdatePrompt::none;
    QString latest;
    QString notes;
    std::optional<QString> storeUrl; // the trimmed link, when it is a web address

    static UpdateDecision noUpdate() { return {}; }

    bool operator==(const UpdateDecision &) const = default;
};

// Negative, 0 or positive as `a` is below, equal to or above `b`. What follows a "+" is
// ignored; pieces between dots are whole numbers, a piece that is not one ("3-beta") counts
// as 0, and missing pieces as 0: 1.0.3 = 1.0.3+14 = 1.0.3.0 and 1.0.10 > 1.0.9.
int compareVersions(const QString &a, const QString &b);

// The trimmed version is not empty and is above `current` (this build's version).
bool needsUpdate(const QString &version, const QString &current = QString::fromUtf8(build::appVersion));

// Required below the minimum or when forced with a newer latest; silent when the user put
// off this latest (or a newer one) with "Later"; otherwise optional. A force flag alone, with
// nothing newer, never prompts.
UpdateDecision decideUpdate(const std::optional<QString> &dismissed, const QString &notes,
                            const PlatformRelease &release,
                            const QString &current = QString::fromUtf8(build::appVersion));

// Whether the document tracks releases of the platform (this build's by default); when it
// does not, nothing is checked.
bool tracksRelease(const QString &platform = QString::fromUtf8(build::platformName));

} // namespace ostrel
