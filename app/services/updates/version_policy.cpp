/*
 * Orders dotted numeric versions and turns a platform release plus the user's last dismissed
 * version into an update decision. versionParts parses, compareVersions orders, needsUpdate checks
 * one target against the build, and decideUpdate combines the minimum, the latest, the force flag
 * and the dismissal.
 */
#include "app/services/updates/version_policy.h"

#include <QList>

#include <algorithm>

namespace ostrel {

namespace {

QList<qint64> versionParts(const QString &version)
{
    // Drops everything from the first '+' and any surrounding spaces; an empty result gives {0},
    // so a blank version compares equal to "0".
    const QString text = version.section(u'+', 0, 0).trimmed();
    if (text.isEmpty())
        return {0};
    QList<qint64> parts;
    for (const QString &piece : text.split(u'.')) {
        bool ok = false;
        const qint64 value = piece.toLongLong(&ok);
        // A piece that does not parse counts as 0: "2.x.5" gives {2, 0, 5}.
        parts.append(ok ? value : 0);
    }
    return parts;
}

} // namespace

int compareVersions(const QString &a, const QString &b)
{
    const QList<qint64> left = versionParts(a);
    const QList<qint64> right = versionParts(b);
    const qsizetype length = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < length; ++i) {
        const qint64 l = i < left.size() ? left[i] : 0;
        const qint64 r = i < right.size() ? right[i] : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

bool needsUpdate(const QString &version, const QString &current)
{
    const QString text = version.trimmed();
    return !text.isEmpty() && compareVersions(current, text) < 0;
}

UpdateDecision decideUpdate(const std::optional<QString> &dismissed, const QString &notes,
                            const PlatformRelease &release, const QString &current)
{
    const bool belowMinimum = needsUpdate(release.minimum, current);
    const bool newerLatest = needsUpdate(release.latest, current);
    if (!belowMinimum && !newerLatest)
        return UpdateDecision::noUpdate();
    std::optional<QString> link;
    if (release.hasStoreLink())
        link = release.storeUrl.trimmed();
    if (belowMinimum || release.force)
        return {UpdatePrompt::required, release.latest, notes, link};
    // Silent only when the dismissed version is at or above the latest: dismissed "1.4.0" against
    // latest "1.5" compares to -1, so the optional prompt returns.
    if (dismissed && !dismissed->isEmpty() && compareVersions(*dismissed, release.latest) >= 0)
        return UpdateDecision::noUpdate();
    return {UpdatePrompt::optional, release.latest, notes, link};
}

bool tracksRelease(const QString &platform)
{
    return trackedPlatforms().contains(platform);
}

} // namespace ostrel
