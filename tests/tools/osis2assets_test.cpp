// Runs the built converter on small OSIS fixtures and reads what it wrote.

#include "app/core/json.h"
#include "tests/support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

// The build supplies OSTREL_FIXTURES_DIR as a string literal, joined to "/osis" by literal
// concatenation.
const QString kFixtures = QStringLiteral(OSTREL_FIXTURES_DIR "/osis");

QByteArray readAll(const QString &path) { return test::readFileBytes(path); }

// Reads the whole file and parses it as one JSON value.
PlainJson readJson(const QString &path) { return PlainJson::parse(readAll(path).toStdString()); }

// exitCode stays -1 unless the tool exited normally; errors holds what it wrote to standard error.
struct ToolRun {
    int exitCode = -1;
    QString errors;
};

// An input folder holding the named OSIS fixture and a job that converts it as "web", with
// the given verse splits when there are any.
class Converter {
public:
    // Copies the fixture and the book-names file into a fresh temporary folder, then writes
    // job.json naming them. A null verseSplits leaves the key out of the job. Copy failures are
    // not checked.
    explicit Converter(const QString &osisFixture, const PlainJson &verseSplits = nullptr)
    {
        for (const QString &name : {osisFixture, QStringLiteral("mini.books.xml")})
            QFile::copy(kFixtures + u'/' + name, m_input.filePath(name));
        // The license url and the titles here are what the index and bundle tests expect to see
        // echoed back.
        PlainJson job = {
            {"primary", "web"},
            {"translations",
             {{{"id", "web"},
               {"osis", osisFixture.toStdString()},
               {"bookNames", "mini.books.xml"},
               {"shortTitle", "WEB"},
               {"name", "World English Bible"},
               {"nameLocal", "World English Bible"},
               {"copyright", "Public domain."},
               {"license",
                {{"type", "Public Domain"},
                 {"note", "Not copyrighted."},
                 {"validFrom", ""},
                 {"validTo", ""},
                 {"url", "https://source.example/"}}}}}}};
        if (!verseSplits.is_null())
            job["translations"][0]["verseSplits"] = verseSplits;
        QFile file(m_input.filePath(QStringLiteral("job.json")));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::fromStdString(job.dump()));
    }

    ToolRun run(const QString &output) const
    {
        QProcess process;
        // The tool takes the job file, the input folder and the output folder, in that order.
        process.start(QStringLiteral(OSIS2ASSETS_PATH),
                      {m_input.filePath(QStringLiteral("job.json")), m_input.path(), output});
        process.waitForFinished(60000);
        // A crash or kill reports -1 rather than the exit code.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardError())};
    }

private:
    // Lives as long as the Converter, so one converter can run several times over the same input.
    QTemporaryDir m_input;
};

// The verse split that joins.osis.xml needs: Romans 14:23 holds verses 24-26 as well.
const PlainJson kRomansSplit = PlainJson::parse(R"([{"verse": "Rom.14.23",
    "starts": ["Now to him who is able", "but now is revealed", "to the only wise God"]}])");

// Converts one fixture once for the tests that only read the result.
class Conversion {
public:
    // Runs at construction into bible under its own temporary folder. The Converter and its input
    // folder are gone once the run ends; only the output remains.
    Conversion(const QString &fixture, const PlainJson &verseSplits = nullptr)
    {
        m_run = Converter(fixture, verseSplits).run(m_output.filePath(QStringLiteral("bible")));
    }
    const ToolRun &run() const { return m_run; }
    // Paths are relative to the bible output folder, for example "gen/1.json".
    QString out(const QString &path) const { return m_output.filePath(QStringLiteral("bible/") + path); }

private:
    QTemporaryDir m_output;
    ToolRun m_run;
};

// Finds the verse by its number string, not by its position.
PlainJson verseIn(const QString &chapterPath, const std::string &number)
{
    const PlainJson chapter = readJson(chapterPath);
    for (const PlainJson &verse : chapter["verses"])
        if (verse["number"] == number)
            return verse;
    // Fails the test without stopping it; the empty object returned makes the caller's checks fail
    // too.
    ADD_FAILURE() << "no verse " << number << " in " << chapterPath.toStdString();
    return PlainJson::object();
}

// Joins only text segments and skips footnotes, speaker labels and any other type. For v1 below it
// joins the two text parts around the note.
std::string plainText(const PlainJson &verse)
{
    std::string text;
    for (const PlainJson &segment : verse["segments"])
        if (segment["type"] == "text")
            text += segment["text"].get<std::string>();
    return text;
}

// Converts mini.osis.xml once for the tests that only read the result.
class OsisConversion : public ::testing::Test {
protected:
    // Converts once for the whole suite rather than once per test.
    static void SetUpTestSuite()
    {
        s_conversion = new Conversion(QStringLiteral("mini.osis.xml"));
        // A failure only ends SetUpTestSuite; s_conversion is already set, so TearDownTestSuite
        // still frees it.
        ASSERT_EQ(s_conversion->run().exitCode, 0) << s_conversion->run().errors.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_conversion;
        s_conversion = nullptr;
    }
    static QString out(const QString &path) { return s_conversion->out(path); }
    static PlainJson verse(const QString &chapterFile, const std::string &number)
    {
        return verseIn(out(chapterFile), number);
    }

    static Conversion *s_conversion;
};
Conversion *OsisConversion::s_conversion = nullptr;

} // namespace

TEST_F(OsisConversion, PutsBackTheSpaceANoteSwallowedAndKeepsTheNoteAsAFootnote)
{
    const PlainJson v1 = verse("gen/1.json", "1");
    // The note sits between two text segments with empty text of its own, and the second text
    // segment starts with the restored space.
    EXPECT_EQ(v1["segments"], PlainJson::parse(R"([
        {"type": "text", "text": "In the beginning, God"},
        {"type": "footnote", "text": "", "footnote": {"caller": "a",
         "text": "The Hebrew word rendered “God” is “אֱלֹהִ֑ים” (Elohim)."}},
        {"type": "text", "text": " created the heavens and the earth."}])"));
    EXPECT_EQ(plainText(v1), "In the beginning, God created the heavens and the earth.");

    // After a comma too, but not before closing punctuation; callers run on in the chapter;
    // stray USFM markers go.
    const PlainJson v2 = verse("gen/1.json", "2");
    EXPECT_EQ(plainText(v2), "She conceived, and gave birth to twenty gerahs); the LORD saw it.");
    // Indices 1 and 3 follow the pattern text, note, text, note.
    EXPECT_EQ(v2["segments"][1]["footnote"]["caller"], "b");
    EXPECT_EQ(v2["segments"][3]["footnote"]["caller"], "c");
}

TEST_F(OsisConversion, TitlesBecomeHeadingsAndCrossReferencesRideOnTheirSegment)
{
    const PlainJson psalm = verse("psa/23.json", "1");
    EXPECT_EQ(psalm["headings"], PlainJson::parse(R"([{"type": "d", "text": "A Psalm by David."}])"));
    EXPECT_EQ(plainText(psalm), "Yahweh is my shepherd; I shall lack nothing.");

    const PlainJson john = verse("jhn/3.json", "16");
    // The cross reference is carried by the third text segment rather than forming a segment of
    // its own.
    ASSERT_EQ(john["segments"].size(), 3u);
    EXPECT_EQ(john["segments"][2]["text"], " Son, that whoever believes in him should not perish, but have eternal life.");
    EXPECT_EQ(john["segments"][2]["crossRef"], PlainJson::parse(R"({"caller": "a", "reference": "Romans 5:8"})"));
    // A verse without a heading has no "headings" key at all.
    EXPECT_FALSE(john.contains("headings"));
}

TEST_F(OsisConversion, LeavesOutWhatIsNotVerseText)
{
    // A verse the source lacks keeps only its note; a glossary after the chapter's end goes.
    const PlainJson empty = verse("jhn/3.json", "17");
    ASSERT_EQ(empty["segments"].size(), 1u);
    EXPECT_EQ(empty["segments"][0]["type"], "footnote");
    EXPECT_EQ(plainText(verse("rev/22.json", "21")), "The grace of the Lord Jesus Christ be with all the saints. Amen.");
    // A list the source opens in one verse and closes in the next.
    EXPECT_EQ(plainText(verse("gen/2.json", "1")), "Of the sons of Phinehas, Gershom.");
    EXPECT_EQ(plainText(verse("gen/2.json", "2")), "Of the sons of Ithamar, Daniel.");
    // No folder named tob is written.
    EXPECT_FALSE(QFileInfo::exists(out("tob")));
}

TEST_F(OsisConversion, IndexCountsWhatWasWritten)
{
    const PlainJson index = readJson(out("index.json"));
    EXPECT_EQ(index["version"], "WEB");
    EXPECT_EQ(index["license"]["url"], "https://source.example/");
    EXPECT_FALSE(index["license"].contains("publisherUrl"));
    std::vector<std::string> codes;
    for (const PlainJson &book : index["books"])
        codes.push_back(book["code"]);
    EXPECT_EQ(codes, (std::vector<std::string>{"GEN", "PSA", "JHN", "REV"}));
    const PlainJson &genesis = index["books"][0];
    EXPECT_EQ(genesis["id"], "gen");
    EXPECT_EQ(genesis["order"], 1);
    EXPECT_EQ(genesis["longName"], "The First Book of Moses"); // the source's slip mended
    EXPECT_EQ(genesis["chapterCount"], 2);
    EXPECT_EQ(index["books"][1]["longName"], "The Psalms");  // from the book-names file
    EXPECT_EQ(index["books"][2]["shortName"], "John");       // named nowhere: the English name
    EXPECT_EQ(index["books"][3]["order"], 66);
    // The five chapters are gen 1 and 2, psa 23, jhn 3 and rev 22, matching the chapter files the
    // other tests read.
    EXPECT_EQ(index["stats"], PlainJson::parse(R"({"bookCount": 4, "chapterCount": 5, "verseCount": 8,
                                                    "footnoteCount": 5, "crossRefCount": 1})"));
}

TEST_F(OsisConversion, BundleHoldsPlainVersesAndHeadings)
{
    // The bundle is gzip-compressed JSON, unpacked in memory before it is parsed.
    const PlainJson bundle = PlainJson::parse(test::gunzipBytes(readAll(out("web/web.json.gz"))).toStdString());
    EXPECT_EQ(bundle["title"], "World English Bible");
    EXPECT_EQ(bundle["license"], "Public Domain");
    EXPECT_EQ(bundle["licenseUrl"], "https://source.example/");
    EXPECT_FALSE(bundle.contains("website"));
    EXPECT_EQ(bundle["chapters"]["GEN_1"]["1"], "In the beginning, God created the heavens and the earth.");
    // A verse holding only a note is present with empty text rather than left out.
    EXPECT_EQ(bundle["chapters"]["JHN_3"]["17"], "");
    // Headings are keyed by BOOK_chapter, each a [verse, text] pair.
    EXPECT_EQ(bundle["headings"], PlainJson::parse(R"({"PSA_23": [[1, "A Psalm by David."]]})"));
    EXPECT_EQ(bundle["chapters"].size(), 5u);

    const PlainJson catalog = readJson(out("web/catalog_entry.json"));
    EXPECT_EQ(catalog["books"]["GEN"], PlainJson::parse(R"(["Genesis", "The First Book of Moses"])"));
    EXPECT_EQ(catalog["shortTitle"], "WEB");
}

namespace {

// Converts joins.osis.xml, with Romans 14:23 split, once for the tests that read the result.
class OsisJoins : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_conversion = new Conversion(QStringLiteral("joins.osis.xml"), kRomansSplit);
        ASSERT_EQ(s_conversion->run().exitCode, 0) << s_conversion->run().errors.toStdString();
        // The bundle is parsed once and shared by every test in the suite; teardown frees it
        // before the conversion.
        s_bundle = new PlainJson(PlainJson::parse(
            test::gunzipBytes(readAll(s_conversion->out(QStringLiteral("web/web.json.gz")))).toStdString()));
    }
    static void TearDownTestSuite()
    {
        delete s_bundle;
        delete s_conversion;
        s_bundle = nullptr;
        s_conversion = nullptr;
    }
    static PlainJson verse(const QString &chapterFile, const std::string &number)
    {
        return verseIn(s_conversion->out(chapterFile), number);
    }

    static Conversion *s_conversion;
    static PlainJson *s_bundle;
};
Conversion *OsisJoins::s_conversion = nullptr;
PlainJson *OsisJoins::s_bundle = nullptr;

} // namespace

TEST_F(OsisJoins, SpeakerLabelsLeaveOneSpaceBetweenTheSentencesTheySeparate)
{
    // The label keeps its own line; the plain text (copy, bundle) reads on with one space.
    EXPECT_EQ(verse("sng/1.json", "4")["segments"], PlainJson::parse(R"([
        {"type": "text", "text": "The king has brought me into his rooms. "},
        {"type": "speaker", "text": "Friends"},
        {"type": "text", "text": "We will be glad! "},
        {"type": "speaker", "text": "Beloved"},
        {"type": "text", "text": "They are right to love you."}])"));
    // The bundle drops speaker labels and keeps the space that ended each text part, so exactly
    // one space is left between sentences.
    EXPECT_EQ((*s_bundle)["chapters"]["SNG_1"]["4"],
              "The king has brought me into his rooms. We will be glad! They are right to love you.");
    // A label that opens the verse has no text before it to part from.
    EXPECT_EQ(verse("sng/1.json", "5")["segments"], PlainJson::parse(R"([
        {"type": "speaker", "text": "Beloved"},
        {"type": "text", "text": "I am dark, but lovely."}])"));
}

TEST_F(OsisJoins, AClosingQuotationFollowedByAWordGetsItsSpaceBack)
{
    struct Case {
        const char *verse;
        const char *text;
    };
    const Case cases[] = {
        {"1", "He said, “I am he,” they went backward."},
        {"2", "“Be clean.” Immediately he was clean."},       // the word inside markup of its own
        {"3", "“I am the Omega,” says the Lord."},           // the mark alone in a quotation after a note
        {"4", "They said “yes”, and “no.” Then “go”"},        // punctuation or a space after: as it is
        {"5", "To the Lord’s house, and “come”now."},         // an apostrophe, and a mark outside </q>: as they are
    };
    // Each case is checked both in the chapter file's text segments and in the bundle, so the two
    // outputs must agree.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.verse);
        EXPECT_EQ(plainText(verse("jhn/18.json", c.verse)), c.text);
        EXPECT_EQ((*s_bundle)["chapters"]["JHN_18"][c.verse], c.text);
    }
}

TEST_F(OsisJoins, DivineNamesAreWrittenInCapitalsWhereverTheyStand)
{
    EXPECT_EQ((*s_bundle)["chapters"]["NUM_23"]["15"], "Stand here, while I meet the LORD yonder.");
    // A possessive keeps the source's "’s"; "Lord" outside the element is another word.
    EXPECT_EQ((*s_bundle)["chapters"]["NUM_23"]["16"], "The LORD’s house, and his name JAH; the Lord God.");
    // A stray marker inside the element ends the name: the note's next words stay as they are.
    EXPECT_EQ(verse("exo/17.json", "15")["segments"][1]["footnote"]["text"], "that is, The LORD my banner");
    // Headings get the same capitals as verse and note text.
    EXPECT_EQ(verse("psa/68.json", "1")["headings"][0]["text"], "A Psalm of the LORD.");
}

TEST_F(OsisJoins, AVerseTheSourceRunsTogetherIsNumberedAsTheTranslationNumbersIt)
{
    const PlainJson chapter = readJson(s_conversion->out(QStringLiteral("rom/14.json")));
    // The source's 23 is cut at each start in kRomansSplit: "Now to him who is able" opens 24,
    // "but now is revealed" opens 25 and "to the only wise God" opens 26. Each note lands in the
    // verse that holds its text.
    EXPECT_EQ(chapter["verses"], PlainJson::parse(R"([
        {"number": "22", "segments": [{"type": "text", "text": "Do you have faith?"}],
         "headings": [{"type": "s", "text": "Faith"}]},
        {"number": "23", "segments": [{"type": "text", "text": "Whatever is not of faith is sin."},
            {"type": "footnote", "text": "", "footnote": {"caller": "a", "text": "A note on sin."}}]},
        {"number": "24", "segments": [{"type": "text", "text": "Now to him who is able to establish you, through long ages,"}]},
        {"number": "25", "segments": [
            {"type": "text", "text": "but now is revealed", "crossRef": {"caller": "a", "reference": "Eph 3:9"}},
            {"type": "text", "text": " to all the nations;"}]},
        {"number": "26", "segments": [{"type": "text", "text": "to the only wise God, be the glory! Amen."},
            {"type": "footnote", "text": "", "footnote": {"caller": "b",
             "text": "TR places verses 24-26 after Romans 16:24 as verses 25-27."}}]}])"));
    EXPECT_EQ((*s_bundle)["chapters"]["ROM_14"]["25"], "but now is revealed to all the nations;");
    // Five verses, 22 through 26.
    EXPECT_EQ((*s_bundle)["chapters"]["ROM_14"].size(), 5u);
    const PlainJson index = readJson(s_conversion->out(QStringLiteral("index.json")));
    // The count is taken after the split.
    EXPECT_EQ(index["stats"]["verseCount"], 16);
    // Every note now stands in the verse it names.
    EXPECT_FALSE(s_conversion->run().errors.contains(QStringLiteral("hangs on"))) << s_conversion->run().errors.toStdString();
}

TEST(Osis2Assets, ReportsANoteThatHangsOnAnotherVerseOfItsChapter)
{
    // Without kRomansSplit the run still succeeds but warns on standard error.
    const Conversion conversion(QStringLiteral("joins.osis.xml"));
    ASSERT_EQ(conversion.run().exitCode, 0) << conversion.run().errors.toStdString();
    EXPECT_TRUE(conversion.run().errors.contains(QStringLiteral("Rom.14.23: a note hangs on 14:26, not on this verse")))
        << conversion.run().errors.toStdString();
    // Without the split, rom/14 holds only two verses.
    EXPECT_EQ(readJson(conversion.out(QStringLiteral("rom/14.json")))["verses"].size(), 2u);
}

TEST(Osis2Assets, AVerseSplitThatDoesNotFitTheSourceStopsTheRun)
{
    struct Case {
        const char *name;
        const char *splits;
        const char *what;
    };
    const Case cases[] = {
        {"words not in the verse", R"([{"verse": "Rom.14.23", "starts": ["Now to her"]}])",
         "joins.osis.xml:38: cannot split verse \"Rom.14.23\": expected \"Now to her\" once"},
        {"words twice in the verse", R"([{"verse": "Rom.14.23", "starts": ["to"]}])",
         "expected \"to\" once in the verse's text, after a space"},
        {"words inside a word", R"([{"verse": "Rom.14.23", "starts": ["ow to him"]}])",
         "expected \"ow to him\" once in the verse's text, after a space"},
        {"starts out of order", R"([{"verse": "Rom.14.23", "starts": ["but now is revealed", "Now to him"]}])",
         "expected \"Now to him\" after \"but now is revealed\""},
        {"a verse the source lacks", R"([{"verse": "Rom.14.24", "starts": ["Now to him"]}])",
         "cannot split verse \"Rom.14.24\": the verse is not in the source"},
        {"not a verse id", R"([{"verse": "Romans 14:23", "starts": ["Now to him"]}])",
         "job.json: expected \"verse\" to be an OSIS verse id such as Rom.14.23, got \"Romans 14:23\""},
        {"no starts", R"([{"verse": "Rom.14.23", "starts": []}])",
         "expected \"starts\" of Rom.14.23 to be a non-empty array"},
    };
    // Each case gets its own conversion; every bad split must exit with 1 and write no index.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Conversion conversion(QStringLiteral("joins.osis.xml"), PlainJson::parse(c.splits));
        EXPECT_EQ(conversion.run().exitCode, 1);
        EXPECT_TRUE(conversion.run().errors.contains(QString::fromUtf8(c.what))) << conversion.run().errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(conversion.out(QStringLiteral("index.json"))));
    }
}

TEST(Osis2Assets, SameInputGivesTheSameBytes)
{
    QTemporaryDir output;
    const Converter converter(QStringLiteral("mini.osis.xml"));
    // Two runs of one Converter over the same input, into sibling folders a and b.
    ASSERT_EQ(converter.run(output.filePath(QStringLiteral("a"))).exitCode, 0);
    ASSERT_EQ(converter.run(output.filePath(QStringLiteral("b"))).exitCode, 0);
    const QDir a(output.filePath(QStringLiteral("a")));
    QStringList files;
    // Collects each book folder's files one level deep, then adds the index.
    for (const QString &book : a.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString &file : QDir(a.filePath(book)).entryList(QDir::Files))
            files << book + u'/' + file;
    files << QStringLiteral("index.json");
    // Guards against passing by comparing too few files.
    ASSERT_GE(files.size(), 8);
    for (const QString &file : files)
        EXPECT_EQ(readAll(output.filePath(QStringLiteral("a/") + file)), readAll(output.filePath(QStringLiteral("b/") + file)))
            << file.toStdString();

    const QByteArray gz = readAll(output.filePath(QStringLiteral("a/web/web.json.gz")));
    ASSERT_GT(gz.size(), 10);
    // In the gzip header, byte 3 holds the flags and bytes 4 to 7 the modification time.
    EXPECT_EQ(gz[3], 0) << "no file name or other optional header fields";
    EXPECT_EQ(gz.mid(4, 4), QByteArray(4, '\0')) << "no time stamp";
}

TEST(Osis2Assets, BadInputStopsWithFileAndLineAndKeepsThePreviousOutput)
{
    struct Case {
        const char *fixture;
        const char *where;
        const char *what;
    };
    const Case cases[] = {
        {"bad.osis.xml", "bad.osis.xml:7:", "does not parse"},
        {"unknown_book.osis.xml", "unknown_book.osis.xml:9:", "cannot map the book \"Gospel\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fixture);
        QTemporaryDir parent;
        const QString output = parent.filePath(QStringLiteral("bible"));
        // A marker index.json is placed in the output first, so the test can tell whether a failed
        // run touched it.
        QDir().mkpath(output);
        QFile previous(output + QStringLiteral("/index.json"));
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("{\"good\": true}");
        previous.close();

        // A fresh Converter per case, run straight into the folder holding the marker.
        const ToolRun run = Converter(QString::fromLatin1(c.fixture)).run(output);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errors.contains(QString::fromLatin1(c.where))) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QString::fromLatin1(c.what))) << run.errors.toStdString();
        EXPECT_EQ(readAll(output + QStringLiteral("/index.json")), "{\"good\": true}");
        EXPECT_EQ(QDir(parent.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("bible")})
            << "nothing staged is left behind";
    }
}
