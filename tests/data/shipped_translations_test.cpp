// Every shipped translation loads through the Bible service, from the files the app ships.

#include "app/core/asset_source.h"
#include "app/models/verse_reference.h"
#include "app/services/bible/bible_service.h"
#include "app/services/bible/parallel_chapter_loader.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::test::runTask;

TEST(ShippedTranslations, EachLoadsItsIndexAndChapters)
{
    // Assets are read from the source folder, so the service loads the same files the app ships.
    FileAssetSource assets(QStringLiteral(OSTREL_SOURCE_DIR));
    BibleService service(&assets);
    struct Case {
        const char *id;
        const char *version;
        const char *psalm23Verse1;
    } cases[] = {
        {"hlv", nullptr, "Yahweh is my shepherd"},
        {"web", "WEB", "Yahweh is my shepherd"},
        {"kjv", "KJV", "The LORD is my shepherd"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(service.isAvailable(QString::fromLatin1(c.id)));
        // One service serves all three cases. useTranslation switches it, and every call after it
        // reads that translation.
        runTask(service.useTranslation(QString::fromLatin1(c.id)));
        ASSERT_TRUE(service.index().has_value());
        EXPECT_EQ(service.index()->books.size(), 66);
        // The hlv case gives no version, so only its books and chapters are checked.
        if (c.version) {
            EXPECT_EQ(service.index()->version, QString::fromLatin1(c.version));
        }
        // The two testaments must split the 66 books as 39 and 27.
        EXPECT_EQ(service.oldTestamentBooks().size(), 39);
        EXPECT_EQ(service.newTestamentBooks().size(), 27);

        const Chapter genesis = runTask(service.loadChapter("gen", 1));
        EXPECT_EQ(genesis.verses.size(), 31);
        EXPECT_TRUE(genesis.verses[0].plainText().startsWith("In the beginning")) << genesis.verses[0].plainText().toStdString();

        const Chapter psalm = runTask(service.loadChapter("psa", 23));
        EXPECT_TRUE(psalm.verses[0].plainText().contains(QString::fromLatin1(c.psalm23Verse1)))
            << psalm.verses[0].plainText().toStdString();

        const Chapter revelation = runTask(service.loadChapter("rev", 22));
        EXPECT_EQ(revelation.verses.size(), 21);
        // Only the last five characters are compared, because the book name in front depends on
        // the translation.
        EXPECT_EQ(service.formatReference(VerseReference{"jhn", 3, "16"}).right(5), " 3:16");
    }
    EXPECT_FALSE(service.isAvailable("bsb")); // not shipped

    // The parallel loader reads the kjv Psalm 23 straight from the asset source, whatever
    // translation the service is using. The result is asserted present before its six verses are
    // counted.
    const auto column = runTask(ParallelChapterLoader::load(QString("PSA"), "psa", 23, "kjv", &assets));
    ASSERT_TRUE(column.has_value());
    EXPECT_EQ(column->verses.size(), 6);
}
