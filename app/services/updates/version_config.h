#pragma once

// The release policy of every platform as the cloud document "app_config/versions" holds it:
// per tracked platform the latest and minimum versions, a force flag and a store link; the
// release notes in three languages; and a history that is only written back.
//
//   const VersionConfig config = VersionConfig::fromMap(document.fields);   // throws on a text field of another kind
//   const PlatformRelease release = config.releaseFor(QStringLiteral("windows"));

#include "app/platform/cloud/cloud_value.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace ostrel {

// The platforms the document tracks, in their written order: android, ios, macos, windows.
const QStringList &trackedPlatforms();

struct PlatformRelease {
    QString latest;
    QString minimum;
    bool force = false;
    QString storeUrl;

    // A map entry of the document; anything but a map gives the empty release. Absent or null
    // texts are empty; force is true only for exactly true. Throws CloudValueTypeError when a
    // text field holds another kind of value.
    static PlatformRelease fromMap(const CloudValue &value);
    // Texts trimmed, keys in the order latest, minimum, force, storeUrl.
    CloudValue::Map toMap() const;

    // The trimmed store link is an http or https address.
    bool hasStoreLink() const;

    bool operator==(const PlatformRelease &) const = default;
};

struct VersionConfig {
    QMap<QString, PlatformRelease> platforms; // by tracked platform name
    QString notesNw;
    QString notesEn;
    QString notesKo;
    QList<CloudValue::Map> history; // kept only to be written back, with its value types

    static inline const QString kPlatformsKey = QStringLiteral("platforms");
    static inline const QString kNotesKey = QStringLiteral("notes");
    static inline const QString kHistoryKey = QStringLiteral("history");

    // The empty release for each tracked platform, empty notes and history.
    static VersionConfig empty();
    // None gives empty(). Other keys of the document are ignored; a missing or malformed
    // platform entry is the empty release. Throws CloudValueTypeError on a text field that
    // holds another kind of value.
    static VersionConfig fromMap(const std::optional<CloudValue::Map> &fields);
    // The whole document: every tracked platform (the empty release where missing), the
    // three notes, texts trimmed, and the history as held.
    CloudValue::Map toMap() const;

    // The platform's entry, or the empty release.
    PlatformRelease releaseFor(const QString &platform) const;
    // The notes for a UI language code ("en", "nw", "ko"): its own when not blank, else the
    // English ones when not blank, else the Norvan ones; trimmed.
    QString notesForLanguageCode(const QString &code) const;

    bool operator==(const VersionConfig &) const = default;
};

} // namespace ostrel
