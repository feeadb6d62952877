/*
 * Tests the pure update policy functions: version comparison and whether a version is newer than
 * this build. They also cover which prompt a platform release calls for, which store links count,
 * which notes text a language gets and which platforms are tracked. The last group covers how
 * VersionConfig maps to and from a cloud document. Most tests are tables run through parameterized
 * suites named after each row's name field. Asserts pin this build's version and platform, since
 * the table results depend on them.
 */
#include "app/services/updates/version_policy.h"

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

struct CompareCase {
    const char *name;
    QString a;
    QString b;
    int expected;
};

// Versions are trimmed, and any build part after + is ignored. The rest is split on dots into
// numbers, with a missing or non-numeric piece counting as zero. So "1.0.3-beta" compares as
// 1.0.0, "v2.0" as 0.0, and "1.0.10" beats "1.0.9" because 10 is greater than 9.
const CompareCase kCompareCases[] = {
    {"Equal", "1.0.3", "1.0.3", 0},
    {"BuildNumberIgnored", "1.0.3", "1.0.3+14", 0},
    {"MissingPiecesAreZero", "1.0.3", "1.0.3.0", 0},
    {"PiecesAreNumbersNotText", "1.0.10", "1.0.9", 1},
    {"SmallerPiece", "1.0.9", "1.0.10", -1},
    {"NonNumberPieceIsZero", "1.0.3-beta", "1.0.0", 0},
    {"LeadingLetterIsZero", "v2.0", "0.0", 0},
    {"EmptyIsZero", "", "0", 0},
    {"BlankIsZero", "  ", "0.0.0", 0},
    {"TrimmedBeforeSplitting", " 1.0.4 ", "1.0.4", 0},
    {"LongerAndLarger", "1.0.3.1", "1.0.3", 1},
    {"FirstDifferenceDecides", "2.0", "1.9.9", 1},
    {"EmptyBelowAnyVersion", "", "0.0.1", -1},
};

class CompareVersions : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareVersions, GivesTheOrder)
{
    const CompareCase &c = GetParam();
    EXPECT_EQ(compareVersions(c.a, c.b), c.expected);
    // Each row also runs with its arguments swapped, expecting the opposite sign.
    EXPECT_EQ(compareVersions(c.b, c.a), -c.expected) << "antisymmetric";
}

INSTANTIATE_TEST_SUITE_P(Table, CompareVersions, ::testing::ValuesIn(kCompareCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(NeedsUpdate, OnlyANonEmptyVersionAboveThisBuild)
{
    // The expectations below hold only while this build is 1.0.3.
    EXPECT_EQ(QString::fromUtf8(build::appVersion), "1.0.3");
    EXPECT_TRUE(needsUpdate("1.0.4"));
    EXPECT_TRUE(needsUpdate(" 1.0.10 "));
    EXPECT_FALSE(needsUpdate("1.0.3+20"));
    EXPECT_FALSE(needsUpdate("1.0.2"));
    EXPECT_FALSE(needsUpdate(""));
    EXPECT_FALSE(needsUpdate("   "));
}

// The fields, in order, are latest, minimum, force and the store link.
PlatformRelease release(QString latest, QString minimum = {}, bool force = false, QString storeUrl = {})
{
    return {latest, minimum, force, storeUrl};
}

struct DecideCase {
    const char *name;
    PlatformRelease release;
    std::optional<QString> dismissed;
    UpdatePrompt prompt;
};

const QString kLink = "https://store.example.org/ostrel";

// A minimum above this build is required even with no latest. Force makes a newer latest required,
// but force alone prompts nothing. A dismissed version equal to or newer than latest silences only
// an optional prompt; an older or empty one does not.
const DecideCase kDecideCases[] = {
    {"MinimumAboveWithEmptyLatestIsRequired", release("", "1.0.4", false, kLink), std::nullopt, UpdatePrompt::required},
    {"NothingNewer", release("1.0.3"), std::nullopt, UpdatePrompt::none},
    {"BuildNumberIsNotNewer", release("1.0.3+20"), std::nullopt, UpdatePrompt::none},
    {"NewerLatestIsOptional", release("1.0.4"), std::nullopt, UpdatePrompt::optional},
    {"ForcedNewerIsRequired", release("1.0.4", "", true), std::nullopt, UpdatePrompt::required},
    {"ForceAloneNeverPrompts", release("1.0.3", "", true), std::nullopt, UpdatePrompt::none},
    {"PutOffThisLatest", release("1.0.4"), QString("1.0.4"), UpdatePrompt::none},
    {"PutOffANewerOne", release("1.0.4"), QString("1.0.5"), UpdatePrompt::none},
    {"PutOffAnOlderOne", release("1.0.4"), QString("1.0.3"), UpdatePrompt::optional},
    {"EmptyDismissedCountsAsNone", release("1.0.4"), QString(""), UpdatePrompt::optional},
    {"RequiredBeforeDismissed", release("1.0.4", "1.0.4"), QString("1.0.4"), UpdatePrompt::required},
    {"ForcedBeforeDismissed", release("1.0.4", "", true), QString("1.0.4"), UpdatePrompt::required},
    {"OlderMinimumAndNothingNewer", release("1.0.2", "1.0.1"), std::nullopt, UpdatePrompt::none},
};

class DecideUpdate : public ::testing::TestWithParam<DecideCase> {};

TEST_P(DecideUpdate, ChoosesThePrompt)
{
    const DecideCase &c = GetParam();
    const UpdateDecision decision = decideUpdate(c.dismissed, "notes", c.release);
    EXPECT_EQ(decision.prompt, c.prompt);
    if (c.prompt == UpdatePrompt::none) {
        // Every no-prompt answer equals noUpdate, carrying no latest, notes or link.
        EXPECT_EQ(decision, UpdateDecision::noUpdate());
    } else {
        // The latest version is passed on untrimmed.
        EXPECT_EQ(decision.latest, c.release.latest) << "as stored";
        EXPECT_EQ(decision.notes, "notes");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DecideUpdate, ::testing::ValuesIn(kDecideCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct LinkCase {
    const char *name;
    QString storeUrl;
    std::optional<QString> link;
};

// Only http and https links count, in any letter case and after trimming. Other schemes, bare
// hosts, empty text and addresses that do not parse give no link.
const LinkCase kLinkCases[] = {
    {"Https", "https://store.example.org/app", QString("https://store.example.org/app")},
    {"HttpInCapitals", "HTTP://store.example.org/app", QString("HTTP://store.example.org/app")},
    {"TrimmedLink", "  https://store.example.org/app \n", QString("https://store.example.org/app")},
    {"Ftp", "ftp://store.example.org/app", std::nullopt},
    {"NoScheme", "store.example.org/app", std::nullopt},
    {"Empty", "", std::nullopt},
    {"Mail", "mailto:someone@example.org", std::nullopt},
    {"Unparsable", "https://exa mple.org/%zz", std::nullopt},
};

class StoreLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(StoreLink, CountsOnlyWebAddresses)
{
    const LinkCase &c = GetParam();
    const PlatformRelease r = release("1.0.4", "", false, c.storeUrl);
    // hasStoreLink and the link decideUpdate hands back agree on every row.
    EXPECT_EQ(r.hasStoreLink(), c.link.has_value());
    EXPECT_EQ(decideUpdate(std::nullopt, "", r).storeUrl, c.link);
}

INSTANTIATE_TEST_SUITE_P(Table, StoreLink, ::testing::ValuesIn(kLinkCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct NotesCase {
    const char *name;
    QString nw;
    QString en;
    QString ko;
    QString code;
    QString expected;
};

// The language's own notes are trimmed. Whitespace-only notes, including a no-break space, fall
// back to English, and blank English falls back to Norvan.
const NotesCase kNotesCases[] = {
    {"NorvanOwn", " Шинэ ", "New", "새", "nw", "Шинэ"},
    {"KoreanOwn", "Шинэ", "New", " 새 ", "ko", "새"},
    {"English", "Шинэ", " New ", "새", "en", "New"},
    {"BlankKoreanGivesEnglish", "Шинэ", "New", " \u00a0", "ko", "New"},
    {"BlankKoreanAndEnglishGiveNorvan", "Шинэ", "  ", "", "ko", "Шинэ"},
    {"BlankNorvanGivesEnglish", "", "New", "새", "nw", "New"},
    {"NothingAtAll", "", "", "", "en", ""},
};

class Notes : public ::testing::TestWithParam<NotesCase> {};

TEST_P(Notes, FallBackToEnglishThenNorvan)
{
    const NotesCase &c = GetParam();
    VersionConfig config = VersionConfig::empty();
    config.notesNw = c.nw;
    config.notesEn = c.en;
    config.notesKo = c.ko;
    EXPECT_EQ(config.notesForLanguageCode(c.code), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Notes, ::testing::ValuesIn(kNotesCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TracksRelease, TheFourTrackedPlatformsOnly)
{
    // Only the four lowercase names are tracked, so "Windows" in capitals is not.
    for (const char *platform : {"android", "ios", "macos", "windows"})
        EXPECT_TRUE(tracksRelease(platform)) << platform;
    EXPECT_FALSE(tracksRelease("linux"));
    EXPECT_FALSE(tracksRelease("Windows"));
    // With no argument the build's platform is used, which is linux here and so untracked.
    EXPECT_EQ(tracksRelease(), tracksRelease(QString::fromUtf8(build::platformName))) << "the build's platform";
    EXPECT_EQ(QString::fromUtf8(build::platformName), "linux");
}

TEST(VersionConfigMap, ReadsWhatItCanAndWritesEveryPlatform)
{
    const CloudValue::Map fields{
        {"platforms", CloudValue::Map{{"windows", CloudValue::Map{{"latest", "1.0.4"}, {"minimum", nullptr},
                                                                   {"force", "yes"}, {"storeUrl", " https://x.org "}}},
                                      {"ios", "not a map"},
                                      {"linux", CloudValue::Map{{"latest", "9.9"}}},
                                      {"macos", CloudValue::Map{{"force", true}}}}},
        {"notes", CloudValue::Map{{"en", " New "}, {"ko", nullptr}}},
        {"history", CloudValue::Array{CloudValue::Map{{"v", "1.0.2"}}, "dropped", qint64(3)}},
        {"extra", "ignored"},
    };
    const VersionConfig config = VersionConfig::fromMap(fields);
    // force is true only for a real true, so "yes" reads as false. A null minimum reads as empty
    // text, and the store link is kept untrimmed on read.
    EXPECT_EQ(config.releaseFor("windows"), (PlatformRelease{"1.0.4", "", false, " https://x.org "}))
        << "force only for exactly true";
    // A platform entry that is not a map reads as the default release, and linux is dropped
    // because it is not tracked.
    EXPECT_EQ(config.releaseFor("ios"), PlatformRelease());
    EXPECT_EQ(config.releaseFor("macos"), (PlatformRelease{"", "", true, ""}));
    EXPECT_EQ(config.releaseFor("linux"), PlatformRelease()) << "not tracked";
    EXPECT_EQ(config.notesEn, " New ");
    EXPECT_EQ(config.notesKo, "");
    // Only the map entries of history are kept.
    EXPECT_EQ(config.history, (QList<CloudValue::Map>{{{"v", "1.0.2"}}}));

    const CloudValue::Map written = config.toMap();
    // The written document has exactly these three keys, with every tracked platform listed and
    // the store links and notes trimmed.
    EXPECT_EQ(written.keys(), (QStringList{"history", "notes", "platforms"}));
    const CloudValue::Map platforms = written.value("platforms").asMap();
    EXPECT_EQ(platforms.keys(), (QStringList{"android", "ios", "macos", "windows"}));
    EXPECT_EQ(platforms.value("windows"),
              CloudValue(CloudValue::Map{{"latest", "1.0.4"}, {"minimum", ""}, {"force", false}, {"storeUrl", "https://x.org"}}));
    EXPECT_EQ(written.value("notes"), CloudValue(CloudValue::Map{{"nw", ""}, {"en", "New"}, {"ko", ""}}));

    // No document, or top-level fields of the wrong kind, read as the empty config.
    EXPECT_EQ(VersionConfig::fromMap(std::nullopt), VersionConfig::empty());
    EXPECT_EQ(VersionConfig::fromMap(CloudValue::Map{{"platforms", "x"}, {"notes", qint64(1)}, {"history", "x"}}),
              VersionConfig::empty());
}

TEST(VersionConfigMap, ATextFieldOfAnotherKindFailsTheRead)
{
    for (const CloudValue::Map &fields :
         {CloudValue::Map{{"platforms", CloudValue::Map{{"windows", CloudValue::Map{{"latest", qint64(104)}}}}}},
          CloudValue::Map{{"platforms", CloudValue::Map{{"android", CloudValue::Map{{"storeUrl", true}}}}}},
          CloudValue::Map{{"notes", CloudValue::Map{{"nw", 1.5}}}}}) {
        // A text field holding a number, a flag or a fraction throws. Force and whole sections of
        // the wrong kind are instead silently defaulted.
        EXPECT_THROW(VersionConfig::fromMap(fields), CloudValueTypeError);
    }
}

} // namespace
