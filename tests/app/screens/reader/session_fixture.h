#pragma once

// A reader's session and selection without widgets: the repository's Bible text (read through
// assets in memory, so reads can be held) and an active profile in a folder of its own.
//
// The primary index is served as the Norvan text's would be ("HLV", "Ostrel (HLV 2015)"): the
// repository's names the World English Bible it stands in for, which makes the primary slot
// and the "web" bundle one text, offered once (useShippedIndex() keeps it as it ships).

#include "app/screens/reader/reader_session.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/run_task.h"
#include "tests/support/test_screen_services.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace ostrel::test {

inline const QString kIndexPath = QStringLiteral("assets/bible/index.json");

inline QByteArray shippedFile(const QString &path)
{
    QFile file(QStringLiteral(OSTREL_SOURCE_DIR "/") + path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The index with the Norvan text's short label and name.
inline QByteArray norvanIndex(const QByteArray &index)
{
    QJsonObject object = QJsonDocument::fromJson(index).object();
    object.insert("version", "HLV");
    object.insert("name", "Ostrel (HLV 2015)");
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        assets.setFallback(&files);
        assets.put(kIndexPath, norvanIndex(shippedFile(kIndexPath)));
        runTask(profiles.initialize());
        const UserProfile profile = runTask(profiles.createProfile(QStringLiteral("Reader"))).profile;
        runTask(profiles.selectProfile(profile.id));
    }

    void TearDown() override
    {
        drainEvents(20); // loads still under way end and store nothing
        waitUntil([this] { return profiles.saveState().status != SaveState::Status::saving; });
        drainEvents();
    }

    void useShippedIndex() { assets.put(kIndexPath, shippedFile(kIndexPath)); }

    ReaderInputs inputs(const QString &bookId, int chapter)
    {
        ReaderInputs in;
        in.bookId = bookId;
        in.chapter = chapter;
        return in;
    }

    // A session that has started its first load and finished it.
    std::unique_ptr<ReaderSession> started(ReaderInputs in)
    {
        auto session = std::make_unique<ReaderSession>(services, std::move(in));
        session->start();
        EXPECT_TRUE(waitLoaded(*session));
        return session;
    }

    static bool waitLoaded(const ReaderSession &session)
    {
        return waitUntil([&session] { return !session.isLoading(); }, 5000);
    }

    std::optional<ReadingPosition> position() const { return profiles.activeData()->lastPosition; }

    QTemporaryDir folder;
    FileAssetSource files{QStringLiteral(OSTREL_SOURCE_DIR)};
    MemoryAssetSource assets;
    BibleService bible{&assets};
    ProfileService profiles{folder.path(), &bible};
    TestScreenServices services{profiles, bible};
};

} // namespace ostrel::test
