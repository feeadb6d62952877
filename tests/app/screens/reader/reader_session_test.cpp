// The reader's session without widgets: which translations it starts with and offers, how
// loads and base switches follow one another, where moves go, and what it saves as the
// reading position.

#include "tests/app/screens/reader/session_fixture.h"

#include "app/core/async.h"
#include "app/services/bible/translation_choice.h"
#include "app/services/settings/app_settings.h"

#include <QSignalSpy>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// given is the list passed to the reader (nullopt when none is passed); current is the service's
// translation beforehand; open, baseCapable and labels are what the session must show, open with
// its base first.
struct StartCase {
    const char *name;
    std::optional<QStringList> given;
    QString current;
    QStringList open;
    QStringList baseCapable;
    QString labels; // of the open translations
};

} // namespace

class StartTest : public SessionTest {
protected:
    // Runs one start case: sets the current translation, starts a session, then checks the open,
    // base-capable and label lists.
    void check(const StartCase &c)
    {
        SCOPED_TRACE(c.name);
        runTask(bible.useTranslation(c.current));
        ReaderInputs in = inputs("gen", 1);
        in.translations = c.given;
        std::unique_ptr<ReaderSession> session = started(in);
        EXPECT_EQ(session->openTranslations(), c.open);
        EXPECT_EQ(session->baseCapableTranslations(), c.baseCapable);
        QStringList labels;
        for (const QString &id : session->openTranslations())
            labels.append(session->labels().label(id));
        EXPECT_EQ(labels.join(' '), c.labels);
        // The session's base becomes the service's translation, and each other open translation
        // must be loaded as a parallel text.
        EXPECT_EQ(bible.translation(), c.open.first());
        ASSERT_TRUE(session->chapter().has_value());
        for (qsizetype i = 1; i < c.open.size(); ++i)
            EXPECT_TRUE(session->parallel().contains(c.open[i]));
    }
};

TEST_F(StartTest, WithTheGivenOrTheCurrentTranslations)
{
    // In the second case "krv" is first in the given list but is not in the base-capable list, so
    // "web", the first base-capable one, becomes the base and "krv" moves behind it.
    const StartCase cases[] = {
        {"nothing given: the current one", std::nullopt, "kjv", {"kjv"}, {"hlv", "web", "kjv"}, "KJV"},
        {"a given list, base first", QStringList{"krv", "web", "kjv"}, "hlv", {"web", "krv", "kjv"},
         {"hlv", "web", "kjv"}, "WEB \uAC1C\uC5ED\uD55C\uAE00 KJV"},
        {"the primary slot's own label", QStringList{"hlv", "web"}, "hlv", {"hlv", "web"}, {"hlv", "web", "kjv"},
         "HLV WEB"},
    };
    for (const StartCase &c : cases)
        check(c);
}

TEST_F(StartTest, WithATextShippedTwiceOnceAsThePrimary)
{
    // Here "web" is shipped a second time, in the "hlv" slot, so it drops from the lists: given
    // hlv, web, kjv, the reader opens hlv and kjv, and "hlv" is labelled WEB.
    useShippedIndex(); // the primary slot holds the "web" text, and says so
    const StartCase cases[] = {
        {"a given list", QStringList{"hlv", "web", "kjv"}, "hlv", {"hlv", "kjv"}, {"hlv", "kjv"}, "WEB KJV"},
        {"the current one", std::nullopt, "web", {"hlv"}, {"hlv", "kjv"}, "WEB"},
    };
    for (const StartCase &c : cases)
        check(c);
}

// Each run builds its own asset source and service, so the labels are read from that run's index
// and not from data already held.
TEST_F(SessionTest, ThePrimarySlotIsNamedAfterTheTextItHolds)
{
    for (const bool shipped : {false, true}) {
        SCOPED_TRACE(shipped ? "the World English Bible in the primary slot" : "the Norvan text");
        // Each source reads the labels once.
        MemoryAssetSource source;
        source.setFallback(&files);
        // The index is either the shipped one or one rewritten by norvanIndex; the other files
        // come from the fallback.
        source.put(kIndexPath, shipped ? shippedFile(kIndexPath) : norvanIndex(shippedFile(kIndexPath)));
        BibleService service(&source);
        TestScreenServices own(profiles, service);
        auto session = std::make_unique<ReaderSession>(own, inputs("gen", 1));
        session->start();
        ASSERT_TRUE(waitLoaded(*session));
        EXPECT_EQ(session->labels().label("hlv"), shipped ? "WEB" : "HLV");
        EXPECT_EQ(session->labels().name("hlv"), shipped ? "World English Bible" : "Ostrel (HLV 2015)");
        EXPECT_EQ(session->labels().label("kjv"), "KJV");
        EXPECT_EQ(session->labels().name("kjv"), "King James Version");
        // When the primary slot holds the "web" text, "web" is no longer offered on its own.
        EXPECT_EQ(session->offeredTranslations(),
                  shipped ? QStringList({"hlv", "kjv"}) : QStringList({"hlv", "web", "kjv"}));
        // Destroys the session and lets its queued events run while the service and source of this
        // run are still alive.
        session.reset();
        drainEvents(20);
    }
}

TEST_F(SessionTest, BaseSwitchesTakeTurnsAndOneReplacedMeanwhileSwitchesNothing)
{
    struct Case {
        const char *name;
        // switches lists the service translations expected in the order they happen; base is the
        // one the session ends on.
        QStringList chosen; // bases chosen one after another
        QStringList switches;
        QString base;
    };
    const Case cases[] = {
        {"a second change waits for the first", {"kjv", "web"}, {"kjv", "web"}, "web"},
        {"a base chosen and left meanwhile is never switched to", {"kjv", "web", "hlv"}, {"kjv", "hlv"}, "hlv"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        runTask(bible.useTranslation("hlv"));
        ReaderInputs in = inputs("gen", 1);
        in.translations = QStringList{"hlv", "web", "kjv"};
        std::unique_ptr<ReaderSession> session = started(in);
        QStringList switches;
        // Records the service's translation each time it changes; the connection ends with the
        // session, because the session is its context.
        QObject::connect(&bible, &BibleService::changed, session.get(), [&] { switches.append(bible.translation()); });

        // Holds the KJV bundle unread, so the first switch stays in progress while the other bases
        // are chosen.
        assets.closeGate("assets/bible/kjv/kjv.json.gz");
        for (const QString &id : c.chosen)
            fireAndForget(session->setBase(id), "");
        drainEvents();
        // While the bundle is held, no switch has finished, not even the first.
        ASSERT_TRUE(switches.isEmpty()); // the first switch still reads its bundle
        assets.openGate("assets/bible/kjv/kjv.json.gz");
        // In the second case "web" is chosen and then replaced by "hlv" before its turn comes, so
        // the switches end kjv, hlv and "web" never appears.
        ASSERT_TRUE(waitUntil([&] { return !switches.isEmpty() && switches.last() == c.base; }));
        ASSERT_TRUE(waitLoaded(*session));
        EXPECT_EQ(switches, c.switches);
        // A base switch does not keep the old base as a comparison column.
        EXPECT_EQ(session->openTranslations(), QStringList({c.base})); // the old base left each time
        EXPECT_EQ(bible.translation(), c.base);
        EXPECT_TRUE(session->chapter().has_value());
    }
}

// A translation chosen in the side menu or on My page: open readers take it as their base and
// keep their comparison columns.
TEST_F(SessionTest, OpenReadersFollowATranslationChosenElsewhere)
{
    // Settings live in a temporary folder, so the test neither reads nor writes the user's own.
    QTemporaryDir settingsFolder;
    AppSettings settings(settingsFolder.path());
    runTask(settings.load());
    runTask(bible.useTranslation("hlv"));
    std::unique_ptr<ReaderSession> alone = started(inputs("gen", 1));
    ReaderInputs compared = inputs("jhn", 3);
    compared.translations = QStringList{"hlv", "web"};
    std::unique_ptr<ReaderSession> beside = started(compared);

    // Only the shared service and settings change; both sessions must notice and reload on their
    // own.
    runTask(chooseTranslation(&settings, &bible, "kjv"));
    ASSERT_TRUE(waitUntil([&] { return !alone->isLoading() && !beside->isLoading(); }));
    EXPECT_EQ(alone->openTranslations(), QStringList({"kjv"}));
    // The new translation replaces the base, and the comparison column stays after it.
    EXPECT_EQ(beside->openTranslations(), QStringList({"kjv", "web"}));
    EXPECT_EQ(bible.translation(), "kjv");
    ASSERT_TRUE(alone->chapter().has_value());
    EXPECT_TRUE(beside->parallel().contains("web"));

    // The reader's own panel changes only that reader.
    runTask(beside->setBase("web"));
    EXPECT_EQ(alone->openTranslations(), QStringList({"kjv"}));
}

TEST_F(SessionTest, TheLaterOfTwoMovesWinsAndAChapterTurnSavesOnlyTheNewChapter)
{
    std::unique_ptr<ReaderSession> session = started(inputs("gen", 1));
    EXPECT_EQ(position()->chapter, 1);
    EXPECT_EQ(position()->scrollOffset, 0);
    // A scroll in a loaded chapter is saved right away.
    session->scrolled(300);
    EXPECT_EQ(position()->scrollOffset, 300);

    // Both chapter files are held, so the two moves below overlap.
    assets.closeGate("assets/bible/gen/2.json");
    assets.closeGate("assets/bible/gen/3.json");
    QSignalSpy finished(session.get(), &ReaderSession::loadFinished);
    QSignalSpy moved(session.get(), &ReaderSession::moved);
    ASSERT_TRUE(session->goToChapter(2));
    // The list jumps to the top of the new chapter: nothing of that is saved.
    session->scrolled(0);
    ASSERT_TRUE(session->goToChapter(3));
    EXPECT_EQ(moved.count(), 2);
    EXPECT_TRUE(session->isLoading());
    EXPECT_EQ(position()->chapter, 1);
    EXPECT_EQ(position()->scrollOffset, 300);

    // Chapter 3 is released before chapter 2, so the later move finishes first.
    assets.openGate("assets/bible/gen/3.json");
    ASSERT_TRUE(waitLoaded(*session));
    EXPECT_EQ(session->chapter()->number, 3);
    assets.openGate("assets/bible/gen/2.json");
    ASSERT_TRUE(waitUntil([this] { return assets.answeredCount("assets/bible/gen/2.json") == 1; }));
    drainEvents();
    // The late answer for chapter 2 is dropped: only one load finished, and the chapter and the
    // saved position stay on 3.
    EXPECT_EQ(finished.count(), 1); // the load of chapter 2 stored nothing
    EXPECT_EQ(session->chapterNumber(), 3);
    EXPECT_EQ(session->chapter()->number, 3);
    EXPECT_EQ(position()->chapter, 3);
    EXPECT_EQ(position()->scrollOffset, 0);
}

// A reader opened on the chapter last read (Continue reading, a restart) starts where the
// reading stood: its first load keeps that place instead of saving the top of the chapter.
// Elsewhere, at a verse asked for, or after a move, it starts at the top.
TEST_F(SessionTest, ReopeningTheChapterLastReadResumesWhereTheReadingStood)
{
    {
        // Saves verse 13 at offset 900 as the reading position; the session is destroyed at the
        // end of this block.
        std::unique_ptr<ReaderSession> first = started(inputs("gen", 1));
        first->scrolled(900, QStringLiteral("13"));
        EXPECT_EQ(position()->verse, "13");
    }
    const struct {
        const char *name;
        QString book;
        int chapter;
        std::optional<QString> focus;
        bool resumes;
    } cases[] = {
        {"the same chapter", "gen", 1, std::nullopt, true},
        {"at a verse asked for", "gen", 1, QStringLiteral("5"), false},
        {"another chapter", "gen", 2, std::nullopt, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with the same saved position, because the case before it may have
        // replaced it.
        runTask(profiles.updateReadingPosition(ReadingPosition::create("gen", 1, QStringLiteral("13"), 900)));
        ReaderInputs in = inputs(c.book, c.chapter);
        in.focusVerse = c.focus;
        std::unique_ptr<ReaderSession> session = started(in);
        // Only the same chapter, opened without a verse to focus, resumes.
        ASSERT_EQ(session->resumePlace().has_value(), c.resumes);
        EXPECT_EQ(position()->chapter, c.chapter);
        if (c.resumes) {
            EXPECT_EQ(session->resumePlace()->verse, "13");
            EXPECT_EQ(position()->verse, "13") << "the first load keeps the place";
            EXPECT_EQ(position()->scrollOffset, 900);
            // takeResumePlace hands the place over once and clears it.
            EXPECT_EQ(session->takeResumePlace()->scrollOffset, 900);
            EXPECT_FALSE(session->resumePlace().has_value()) << "taken once";
        } else {
            EXPECT_EQ(position()->verse, std::nullopt);
            EXPECT_EQ(position()->scrollOffset, 0);
        }
    }
    // A move before the first load shows drops the place.
    runTask(profiles.updateReadingPosition(ReadingPosition::create("gen", 1, QStringLiteral("13"), 900)));
    // The session is built without start(), so its resume place can be checked before anything
    // loads.
    ReaderSession session(services, inputs("gen", 1));
    ASSERT_TRUE(session.resumePlace().has_value());
    session.start();
    // A move before the first load drops the resume place, so the new chapter is saved from its
    // top.
    ASSERT_TRUE(session.goToChapter(2));
    EXPECT_FALSE(session.resumePlace().has_value());
    ASSERT_TRUE(waitLoaded(session));
    EXPECT_EQ(position()->chapter, 2);
    EXPECT_EQ(position()->verse, std::nullopt);
}

TEST_F(SessionTest, ASessionGoneMidLoadStoresNothing)
{
    auto session = started(inputs("gen", 1));
    assets.closeGate("assets/bible/gen/2.json");
    ASSERT_TRUE(session->goToChapter(2));
    // The session is destroyed while chapter 2 is still held.
    session.reset();
    assets.openGate("assets/bible/gen/2.json");
    ASSERT_TRUE(waitUntil([this] { return assets.answeredCount("assets/bible/gen/2.json") == 1; }));
    drainEvents();
    // The answer arriving after that changes no saved position.
    EXPECT_EQ(position()->chapter, 1);
}

TEST_F(SessionTest, AChapterThatCannotBeReadLeavesNoneAndTheNextMoveRecovers)
{
    auto session = started(inputs("gen", 1));
    // Chapter 2 fails to read: the session ends with no chapter, but its title still names the
    // passage.
    assets.setFailure("assets/bible/gen/2.json", "damaged");
    ASSERT_TRUE(session->goToChapter(2));
    ASSERT_TRUE(waitLoaded(*session));
    EXPECT_FALSE(session->chapter().has_value());
    EXPECT_EQ(session->passageTitle(), "Genesis 2");
    // With nothing shown, a scroll saves nothing and the position stays on chapter 1.
    session->scrolled(100); // nothing shows: nothing to save
    EXPECT_EQ(position()->chapter, 1);
    ASSERT_TRUE(session->goToChapter(3));
    ASSERT_TRUE(waitLoaded(*session));
    EXPECT_EQ(session->chapter()->number, 3);
    EXPECT_EQ(position()->chapter, 3);
}

TEST_F(SessionTest, ChapterMovesStopAtTheBooksEnds)
{
    // Genesis 50 is the last chapter of the book.
    auto session = started(inputs("gen", 50));
    EXPECT_TRUE(session->hasPreviousChapter());
    EXPECT_FALSE(session->hasNextChapter());
    QSignalSpy started(session.get(), &ReaderSession::loadStarted);
    // Moves outside 1..50 return false and start no load.
    EXPECT_FALSE(session->goToChapter(51));
    EXPECT_FALSE(session->goToChapter(0));
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(session->chapterNumber(), 50);
}

TEST_F(SessionTest, PassagesMoveInPlaceOrGiveWayToANewReader)
{
    ReaderInputs in = inputs("gen", 1);
    in.translations = QStringList{"hlv", "kjv"};
    in.focusVerse = "5";
    auto session = started(in);
    const BookMeta genesis = *session->book();
    const BookMeta exodus = *bible.getBookById("exo");
    QSignalSpy moved(session.get(), &ReaderSession::moved);

    // The passage shown: nothing happens.
    EXPECT_EQ(session->selectPassage(genesis, 1, false), std::nullopt);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_FALSE(session->isLoading());

    // Another book with the note pane open: a new reader with the open translations.
    std::optional<ReaderInputs> next = session->selectPassage(exodus, 3, true);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->bookId, "exo");
    EXPECT_EQ(next->chapter, 3);
    EXPECT_EQ(next->translations, QStringList({"hlv", "kjv"}));
    EXPECT_TRUE(next->noteOpen);
    EXPECT_EQ(next->focusVerse, std::nullopt);
    EXPECT_EQ(session->bookId(), "gen");

    // With the pane closed: in place, without the focus verse.
    EXPECT_EQ(session->selectPassage(exodus, 3, false), std::nullopt);
    EXPECT_EQ(moved.count(), 1);
    ASSERT_TRUE(waitLoaded(*session));
    EXPECT_EQ(session->passageTitle(), "Exodus 3");
    EXPECT_EQ(session->focusVerse(), std::nullopt);
    EXPECT_EQ(session->openTranslations(), QStringList({"hlv", "kjv"}));
}

TEST_F(SessionTest, LinkedVersesScrollHereOrOpenANewReaderOnTheBaseAlone)
{
    ReaderInputs in = inputs("psa", 119);
    in.translations = QStringList{"kjv", "hlv"};
    auto session = started(in);
    // Counts requests to scroll to a verse again.
    QSignalSpy refocus(session.get(), &ReaderSession::refocusRequested);

    // This chapter: the counter alone asks for the verse again.
    EXPECT_EQ(session->goToReference({"psa", 119, "100"}), std::nullopt);
    EXPECT_EQ(refocus.count(), 1);
    EXPECT_EQ(session->focusVerse(), "100");
    EXPECT_EQ(session->focusSeq(), 1);
    EXPECT_FALSE(session->isLoading());

    // Another chapter of the book: there, at that verse.
    EXPECT_EQ(session->goToReference({"psa", 118, "20"}), std::nullopt);
    EXPECT_EQ(session->chapterNumber(), 118);
    EXPECT_EQ(session->focusSeq(), 2);
    ASSERT_TRUE(waitLoaded(*session));

    // Another book: a new reader, on this reader's base alone, at the verse, with the pane open.
    std::optional<ReaderInputs> next = session->goToReference({"jhn", 3, "16"});
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->bookId, "jhn");
    EXPECT_EQ(next->chapter, 3);
    EXPECT_EQ(next->focusVerse, "16");
    EXPECT_EQ(next->translations, std::nullopt);
    EXPECT_TRUE(next->noteOpen);
    // Returning inputs does not switch the service away from this reader's base.
    EXPECT_EQ(bible.translation(), "kjv");
}
