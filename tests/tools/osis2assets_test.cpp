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

const QString kFixtures = QStringLiteral(OSTREL_FIXTURES_DIR "/osis");

QByteArray readAll(const QString &path) { return test::readFileBytes(path); }

PlainJson readJson(const QString &path) { return PlainJson::parse(readAll(path).toStdString()); }

struct ToolRun {
    int exitCode = -1;
    QString errors;
};

// An input folder holding the named OSIS fixture and a job that converts it as "web".
class Converter {
public:
    explicit Converter(const QString &osisFixture)
    {
        for (const QString &name : {osisFixture, QStringLiteral("mini.books.xml")})
            QFile::copy(kFixtures + u'/' + name, m_input.filePath(name));
        const PlainJson job = {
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
        QFile file(m_input.filePath(QStringLiteral("job.json")));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::fromStdString(job.dump()));
    }

    ToolRun run(const QString &output) const
    {
        QProcess process;
        process.start(QStringLiteral(OSIS2ASSETS_PATH),
                      {m_input.filePath(QStringLiteral("job.json")), m_input.path(), output});
        process.waitForFinished(60000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardError())};
    }

private:
    QTemporaryDir m_input;
};

// Converts mini.osis.xml once for the tests that only read the result.
class OsisConversion : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_output = new QTemporaryDir;
        const ToolRun run = Converter(QStringLiteral("mini.osis.xml")).run(s_output->filePath(QStringLiteral("bible")));
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_output;
        s_output = nullptr;
    }
    static QString out(const QString &path) { return s_output->filePath(QStringLiteral("bible/") + path); }
    static PlainJson verse(const QString &chapterFile, const std::string &number)
    {
        const PlainJson chapter = readJson(out(chapterFile));
        for (const PlainJson &verse : chapter["verses"])
            if (verse["number"] == number)
                return verse;
        ADD_FAILURE() << "no verse " << number << " in " << chapterFile.toStdString();
        return PlainJson::object();
    }
    static std::string plainText(const PlainJson &verse)
    {
        std::string text;
        for (const PlainJson &segment : verse["segments"])
            if (segment["type"] == "text")
                text += segment["text"].get<std::string>();
        return text;
    }

    static QTemporaryDir *s_output;
};
QTemporaryDir *OsisConversion::s_output = nullptr;

} // namespace

TEST_F(OsisConversion, PutsBackTheSpaceANoteSwallowedAndKeepsTheNoteAsAFootnote)
{
    const PlainJson v1 = verse("gen/1.json", "1");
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
    EXPECT_EQ(v2["segments"][1]["footnote"]["caller"], "b");
    EXPECT_EQ(v2["segments"][3]["footnote"]["caller"], "c");
}

TEST_F(OsisConversion, TitlesBecomeHeadingsAndCrossReferencesRideOnTheirSegment)
{
    const PlainJson psalm = verse("psa/23.json", "1");
    EXPECT_EQ(psalm["headings"], PlainJson::parse(R"([{"type": "d", "text": "A Psalm by David."}])"));
    EXPECT_EQ(plainText(psalm), "Yahweh is my shepherd; I shall lack nothing.");

    const PlainJson john = verse("jhn/3.json", "16");
    ASSERT_EQ(john["segments"].size(), 3u);
    EXPECT_EQ(john["segments"][2]["text"], " Son, that whoever believes in him should not perish, but have eternal life.");
    EXPECT_EQ(john["segments"][2]["crossRef"], PlainJson::parse(R"({"caller": "a", "reference": "Romans 5:8"})"));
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
    EXPECT_EQ(index["stats"], PlainJson::parse(R"({"bookCount": 4, "chapterCount": 5, "verseCount": 8,
                                                    "footnoteCount": 5, "crossRefCount": 1})"));
}

TEST_F(OsisConversion, BundleHoldsPlainVersesAndHeadings)
{
    const PlainJson bundle = PlainJson::parse(test::gunzipBytes(readAll(out("web/web.json.gz"))).toStdString());
    EXPECT_EQ(bundle["title"], "World English Bible");
    EXPECT_EQ(bundle["license"], "Public Domain");
    EXPECT_EQ(bundle["licenseUrl"], "https://source.example/");
    EXPECT_FALSE(bundle.contains("website"));
    EXPECT_EQ(bundle["chapters"]["GEN_1"]["1"], "In the beginning, God created the heavens and the earth.");
    EXPECT_EQ(bundle["chapters"]["JHN_3"]["17"], "");
    EXPECT_EQ(bundle["headings"], PlainJson::parse(R"({"PSA_23": [[1, "A Psalm by David."]]})"));
    EXPECT_EQ(bundle["chapters"].size(), 5u);

    const PlainJson catalog = readJson(out("web/catalog_entry.json"));
    EXPECT_EQ(catalog["books"]["GEN"], PlainJson::parse(R"(["Genesis", "The First Book of Moses"])"));
    EXPECT_EQ(catalog["shortTitle"], "WEB");
}

TEST(Osis2Assets, SameInputGivesTheSameBytes)
{
    QTemporaryDir output;
    const Converter converter(QStringLiteral("mini.osis.xml"));
    ASSERT_EQ(converter.run(output.filePath(QStringLiteral("a"))).exitCode, 0);
    ASSERT_EQ(converter.run(output.filePath(QStringLiteral("b"))).exitCode, 0);
    const QDir a(output.filePath(QStringLiteral("a")));
    QStringList files;
    for (const QString &book : a.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString &file : QDir(a.filePath(book)).entryList(QDir::Files))
            files << book + u'/' + file;
    files << QStringLiteral("index.json");
    ASSERT_GE(files.size(), 8);
    for (const QString &file : files)
        EXPECT_EQ(readAll(output.filePath(QStringLiteral("a/") + file)), readAll(output.filePath(QStringLiteral("b/") + file)))
            << file.toStdString();

    const QByteArray gz = readAll(output.filePath(QStringLiteral("a/web/web.json.gz")));
    ASSERT_GT(gz.size(), 10);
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
        QDir().mkpath(output);
        QFile previous(output + QStringLiteral("/index.json"));
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("{\"good\": true}");
        previous.close();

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
