#pragma once

// A shipped bundle translation decoded once into the user's cache folder: its index, and each
// chapter's own part of the bundle stored apart, so that a start shows its chapter without
// decoding the whole bundle. The cache names the shipped files it was made from (their
// fingerprints) and is made again whenever they differ; a damaged cache is simply made again.
// The shipped files themselves never change.
//
// File "<id>.cache": an 8-byte header size, the header (a magic word, the format, the
// translation, the fingerprint, the index, and a table from chapter key to the place of its
// part), then the chapters' parts, each the JSON text of a bundle holding that chapter alone.

#include "app/core/json_types.h"
#include "app/core/read_only_file.h"
#include "app/models/bible_index.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace ostrel {

class BundleCache {
public:
    // The user's cache folder for Bible data: OSTREL_CACHE_DIR when set, else the system's.
    static QString defaultFolder();

    // The cache of the translation in the folder when it was made from files with this
    // fingerprint; none when it is missing, stale or damaged.
    static std::shared_ptr<const BundleCache> open(const QString &folder, const QString &translationId,
                                                   const QByteArray &fingerprint);
    // Writes the cache of a decoded bundle and its index; safe on any thread. Gives the reason
    // when it could not be written (nothing is left half written).
    static QString write(const QString &folder, const QString &translationId, const QByteArray &fingerprint,
                         const BibleIndex &index, const PlainJson &bundle);

    const BibleIndex &index() const { return m_index; }
    // A bundle holding only the chapter under `key` ("GEN_1"), read from the cache file; one
    // without chapters when the bundle has no such chapter. Throws StoredDataError when the
    // file cannot be read.
    PlainJson chapterBundle(const QString &key) const;

private:
    struct Place {
        qint64 offset = 0;
        qint64 length = 0;
    };
    std::shared_ptr<const ReadOnlyFile> m_file;
    BibleIndex m_index;
    QHash<QString, Place> m_chapters;
};

} // namespace ostrel
