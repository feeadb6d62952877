// The translation rules: what is offered and read for a stored choice, each text under one
// name, a choice stored then switched with open readers told, and the fallback to the primary
// text for a bundle that cannot be read.

#include "app/services/bible/translation_choice.h"
#include "app/services/bible/bible_service.h"
#include "app/services/bible/shipped_translations.h"
#include "app/services/settings/app_settings.h"
#include "tests/support/bible_fixtures.h"
#include "tests/support/run_task.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::test::runTask;

namespace {

const QByteArray kWeb = R"({"title": "World English Bible", "copyright": "PD", "chapters": {"GEN_1": {"1": "In the beginning"}}})";
const QByteArray kKjv = R"({"title": "King James Version", "copyright": "Crown", "chapters": {"GEN_1": {"1": "In the beginning"}}})";

// The primary slot as the repository ships it: the World English Bible, which the "web" bundle
// holds too.
const QByteArray kWebInThePrimarySlot = R"({
  "version": "WEB", "name": "World English Bible", "nameLocal": "World English Bible", "copyright": "PD",
  "license": {"type": "Public Domain", "note": "", "validFrom": "", "validTo": ""},
  "books": [{"code": "GEN", "id": "gen", "order": 1, "shortName": "Genesis", "longName": "Genesis", "chapterCount": 50}],
  "stats": {"bookCount": 1, "chapterCount": 50, "verseCount": 2, "footnoteCount": 7, "crossRefCount": 0}
})";

struct TranslationRules : ::testing::Test {
    QTemporaryDir dir;
    MemoryAssetSource assets;
    BibleService bible{&assets};
    AppSettings settings{dir.path()};

    static void ship(MemoryAssetSource &assets, bool webInThePrimarySlot)
    {
        test::putPrimary(assets);
        if (webInThePrimarySlot)
            assets.put("assets/bible/index.json", kWebInThePrimarySlot);
        test::putBundle(assets, "web", kWeb, R"({"books": {"GEN": ["Genesis"]}, "shortTitle": "WEB"})");
        test::putBundle(assets, "kjv", kKjv, R"({"books": {"GEN": ["Genesis"]}, "shortTitle": "KJV"})");
        runTask(ShippedTranslations::load(&assets));
    }

    void ship(bool webInThePrimarySlot)
    {
        ship(assets, webInThePrimarySlot);
        runTask(settings.load());
    }
};

TEST_F(TranslationRules, EachShippedTextIsOfferedOnceUnderOneName)
{
    struct Case {
        const char *name;
        bool webInThePrimarySlot;
        QStringList offered;
        QString primaryName;
        QString readForWeb;
    };
    const Case cases[] = {
        {"the primary text of its own", false, {"hlv", "web", "kjv"}, "Ostrel (HLV 2015)", "web"},
        {"the World English Bible twice", true, {"hlv", "kjv"}, "World English Bible", "hlv"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryAssetSource own;
        BibleService service(&own);
        ship(own, c.webInThePrimarySlot);

        EXPECT_EQ(offeredTranslations(service), c.offered) << "\"bsb\" does not ship";
        EXPECT_EQ(translationTitle("hlv", service), c.primaryName);
        EXPECT_EQ(translationTitle("kjv", service), "King James Version");
        EXPECT_EQ(readingTranslation("web", service), c.readForWeb);
        EXPECT_EQ(readingTranslation("bsb", service), "hlv");
        EXPECT_EQ(readingTranslation("kjv", service), "kjv");
        EXPECT_EQ(readingTranslation("xyz", service), "hlv");
        EXPECT_EQ(offeredTranslation("bsb", service), std::nullopt);
    }
}

TEST_F(TranslationRules, AChoiceIsStoredThenSwitchedAndOpenReadersAreToldEvenOfTheCurrentOne)
{
    ship(true);
    QSignalSpy chosen(&bible, &BibleService::chosen);
    QSignalSpy switched(&bible, &BibleService::changed);

    EXPECT_EQ(runTask(chooseTranslation(&settings, &bible, "kjv")), std::nullopt);
    EXPECT_EQ(settings.bibleTranslation(), "kjv");
    EXPECT_EQ(bible.translation(), "kjv");
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.last().first().toString(), "kjv");

    // The World English Bible is the primary slot's text: choosing it means the primary.
    runTask(chooseTranslation(&settings, &bible, "web"));
    EXPECT_EQ(settings.bibleTranslation(), "hlv");
    EXPECT_EQ(bible.translation(), "hlv");
    EXPECT_EQ(bible.index()->stats.footnoteCount, 7) << "the same facts however it was chosen";

    const int switches = int(switched.size());
    runTask(chooseTranslation(&settings, &bible, "hlv"));
    EXPECT_EQ(switched.size(), switches) << "the same translation reloads nothing";
    EXPECT_EQ(chosen.size(), 3) << "but readers on another one follow";
}

TEST_F(TranslationRules, ABundleThatCannotBeReadGivesWayToThePrimaryAndIsOfferedNoMoreInThisRun)
{
    ship(false);
    assets.put("assets/bible/kjv/kjv.json.gz", test::gzip("{\"title\": ").left(12));
    runTask(settings.setBibleTranslation("kjv"));

    const std::optional<QString> why = runTask(openStoredTranslation(&settings, &bible));
    ASSERT_TRUE(why.has_value());
    EXPECT_TRUE(why->contains("kjv")) << qPrintable(*why);
    EXPECT_EQ(bible.translation(), "hlv");
    ASSERT_TRUE(bible.index().has_value());
    EXPECT_EQ(settings.bibleTranslation(), "kjv") << "the choice stays stored";
    EXPECT_EQ(offeredTranslations(bible), QStringList({"hlv", "web"}));
    EXPECT_EQ(readingTranslation(settings.bibleTranslation(), bible), "hlv");
}

} // namespace
