/*
 * Checks the texts that AppCopy and AuthCopy give for each UiLanguage. Tables of member-function
 * pointers let one loop call every argument-free getter in every language. The loop requires text
 * that is non-empty, differs from en, and holds no leftover '%'. Later tests pin exact strings and
 * the word for the computer in each language. They also cover formatting with numbers and names,
 * the fallbacks for unknown highlight colours, error codes and translation ids, and language
 * names.
 */
#include "app/l10n/app_copy.h"
#include "app/l10n/auth_copy.h"

#include "app/core/build_settings.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

using namespace ostrel;

namespace {

// The three languages every loop covers. Any other UiLanguage value is not tested unless listed
// here.
const UiLanguage kLanguages[] = {UiLanguage::en, UiLanguage::nw, UiLanguage::ko};

// Pairs a getter's name, used only in test traces, with a pointer to the argument-free const
// AppCopy member that returns the text.
struct PlainText {
    const char *name;
    // Called as (copy.*get)(), so every listed getter takes no arguments.
    QString (AppCopy::*get)() const;
};

// Every argument-free AppCopy text. The first test asserts there are exactly 140 rows, so adding
// or removing a row also means changing that number.
const PlainText kPlainTexts[] = {
    {"appTitle", &AppCopy::appTitle},
    {"readerName", &AppCopy::readerName},
    {"initError", &AppCopy::initError},
    {"retry", &AppCopy::retry},
    {"languageTitle", &AppCopy::languageTitle},
    {"welcomeTitle", &AppCopy::welcomeTitle},
    {"welcomeBody", &AppCopy::welcomeBody},
    {"welcomeOffline", &AppCopy::welcomeOffline},
    {"createProfile", &AppCopy::createProfile},
    {"notNow", &AppCopy::notNow},
    {"bible", &AppCopy::bible},
    {"notes", &AppCopy::notes},
    {"bookmarks", &AppCopy::bookmarks},
    {"navReadingChart", &AppCopy::navReadingChart},
    {"navMyPage", &AppCopy::navMyPage},
    {"continueReading", &AppCopy::continueReading},
    {"menu", &AppCopy::menu},
    {"menuReading", &AppCopy::menuReading},
    {"menuDisplay", &AppCopy::menuDisplay},
    {"menuLanguageTranslation", &AppCopy::menuLanguageTranslation},
    {"profileSettings", &AppCopy::profileSettings},
    {"menuAccount", &AppCopy::menuAccount},
    {"menuHelp", &AppCopy::menuHelp},
    {"appVersion", &AppCopy::appVersion},
    {"myPage", &AppCopy::myPage},
    {"readingSettings", &AppCopy::readingSettings},
    {"textSize", &AppCopy::textSize},
    {"uiLanguage", &AppCopy::uiLanguage},
    {"languageKorean", &AppCopy::languageKorean},
    {"translation", &AppCopy::translation},
    {"brightness", &AppCopy::brightness},
    {"themeSystem", &AppCopy::themeSystem},
    {"themeLight", &AppCopy::themeLight},
    {"themeDark", &AppCopy::themeDark},
    {"switchProfile", &AppCopy::switchProfile},
    {"bibleInfo", &AppCopy::bibleInfo},
    {"bookCountLabel", &AppCopy::bookCountLabel},
    {"chapterCountLabel", &AppCopy::chapterCountLabel},
    {"verseCountLabel", &AppCopy::verseCountLabel},
    {"footnoteCountLabel", &AppCopy::footnoteCountLabel},
    {"licenseHeading", &AppCopy::licenseHeading},
    {"kjvCrownPatent", &AppCopy::kjvCrownPatent},
    {"offlineLine", &AppCopy::offlineLine},
    {"chooseProfile", &AppCopy::chooseProfile},
    {"noProfiles", &AppCopy::noProfiles},
    {"makeProfile", &AppCopy::makeProfile},
    {"newProfile", &AppCopy::newProfile},
    {"name", &AppCopy::name},
    {"nameHint", &AppCopy::nameHint},
    {"color", &AppCopy::color},
    {"rename", &AppCopy::rename},
    {"newName", &AppCopy::newName},
    {"save", &AppCopy::save},
    {"linked", &AppCopy::linked},
    {"unlinked", &AppCopy::unlinked},
    {"accountUnavailable", &AppCopy::accountUnavailable},
    {"deleteProfileTitle", &AppCopy::deleteProfileTitle},
    {"deleteLabel", &AppCopy::deleteLabel},
    {"cancel", &AppCopy::cancel},
    {"connectAccount", &AppCopy::connectAccount},
    {"close", &AppCopy::close},
    {"linkWithEmail", &AppCopy::linkWithEmail},
    {"newEmailAccount", &AppCopy::newEmailAccount},
    {"email", &AppCopy::email},
    {"password", &AppCopy::password},
    {"linking", &AppCopy::linking},
    {"linkedNotes", &AppCopy::linkedNotes},
    {"notesFetchFailed", &AppCopy::notesFetchFailed},
    {"needEmailPassword", &AppCopy::needEmailPassword},
    {"linkFailed", &AppCopy::linkFailed},
    {"googleSetup", &AppCopy::googleSetup},
    {"applePhoneOnly", &AppCopy::applePhoneOnly},
    {"appleNoToken", &AppCopy::appleNoToken},
    {"appleFailed", &AppCopy::appleFailed},
    {"home", &AppCopy::home},
    {"openNoteHere", &AppCopy::openNoteHere},
    {"closeNote", &AppCopy::closeNote},
    {"showBookList", &AppCopy::showBookList},
    {"hideBookList", &AppCopy::hideBookList},
    {"chooseChapter", &AppCopy::chooseChapter},
    {"chooseBook", &AppCopy::chooseBook},
    {"copyChapter", &AppCopy::copyChapter},
    {"markChapterRead", &AppCopy::markChapterRead},
    {"unmarkChapterRead", &AppCopy::unmarkChapterRead},
    {"previous", &AppCopy::previous},
    {"next", &AppCopy::next},
    {"readerMainTranslation", &AppCopy::readerMainTranslation},
    {"readerCompareWith", &AppCopy::readerCompareWith},
    {"done", &AppCopy::done},
    {"translationMissing", &AppCopy::translationMissing},
    {"chapterFailed", &AppCopy::chapterFailed},
    {"footnote", &AppCopy::footnote},
    {"clearSelection", &AppCopy::clearSelection},
    {"copyVerse", &AppCopy::copyVerse},
    {"bookmark", &AppCopy::bookmark},
    {"removeBookmark", &AppCopy::removeBookmark},
    {"verseColor", &AppCopy::verseColor},
    {"addToNote", &AppCopy::addToNote},
    {"clearColor", &AppCopy::clearColor},
    {"versesInserted", &AppCopy::versesInserted},
    {"chapterCopied", &AppCopy::chapterCopied},
    {"showBible", &AppCopy::showBible},
    {"hideBible", &AppCopy::hideBible},
    {"searchBooks", &AppCopy::searchBooks},
    {"noMatchingBooks", &AppCopy::noMatchingBooks},
    {"back", &AppCopy::back},
    {"bookStripLabel", &AppCopy::bookStripLabel},
    {"newNote", &AppCopy::newNote},
    {"noNotes", &AppCopy::noNotes},
    {"notesEmpty", &AppCopy::notesEmpty},
    {"handwriting", &AppCopy::handwriting},
    {"deleteNote", &AppCopy::deleteNote},
    {"editNote", &AppCopy::editNote},
    {"copyNote", &AppCopy::copyNote},
    {"shareNote", &AppCopy::shareNote},
    {"noteCopied", &AppCopy::noteCopied},
    {"needNoteContent", &AppCopy::needNoteContent},
    {"photoTooBig", &AppCopy::photoTooBig},
    {"deleteThisNote", &AppCopy::deleteThisNote},
    {"noteHint", &AppCopy::noteHint},
    {"typeTool", &AppCopy::typeTool},
    {"penTool", &AppCopy::penTool},
    {"highlightTool", &AppCopy::highlightTool},
    {"eraserTool", &AppCopy::eraserTool},
    {"underlineTool", &AppCopy::underlineTool},
    {"photoTool", &AppCopy::photoTool},
    {"undoStroke", &AppCopy::undoStroke},
    {"clearInkColor", &AppCopy::clearInkColor},
    {"bookmarksTitle", &AppCopy::bookmarksTitle},
    {"highlights", &AppCopy::highlights},
    {"noBookmarks", &AppCopy::noBookmarks},
    {"bookmarkEmptyBody", &AppCopy::bookmarkEmptyBody},
    {"noHighlights", &AppCopy::noHighlights},
    {"highlightEmptyBody", &AppCopy::highlightEmptyBody},
    {"readingPlanTitle", &AppCopy::readingPlanTitle},
    {"overallProgress", &AppCopy::overallProgress},
    {"chartHint", &AppCopy::chartHint},
    {"readNextChapter", &AppCopy::readNextChapter},
    {"markAllRead", &AppCopy::markAllRead},
    {"clearMarks", &AppCopy::clearMarks},
};

// Same shape as PlainText, for the argument-free texts of AuthCopy.
struct AuthText {
    const char *name;
    QString (AuthCopy::*get)() const;
};

// resetSent takes an address, so it is not in this table and is checked separately below.
const AuthText kAuthTexts[] = {
    {"forgotPassword", &AuthCopy::forgotPassword},
    {"confirmPassword", &AuthCopy::confirmPassword},
    {"passwordMismatch", &AuthCopy::passwordMismatch},
    {"appleSetup", &AuthCopy::appleSetup},
    {"resetNeedEmail", &AuthCopy::resetNeedEmail},
};

} // namespace

TEST(AppCopy, EveryPlainTextIsWrittenInEveryLanguage)
{
    // Fails as soon as the table's row count and 140 disagree.
    ASSERT_EQ(std::size(kPlainTexts), 140u);
    const AppCopy en(UiLanguage::en);
    for (const PlainText &row : kPlainTexts) {
        SCOPED_TRACE(row.name);
        // The en text is the baseline each other language is compared with.
        const QString english = (en.*row.get)();
        EXPECT_FALSE(english.trimmed().isEmpty());
        for (UiLanguage language : {UiLanguage::nw, UiLanguage::ko}) {
            // Traces the language as its integer value.
            SCOPED_TRACE(int(language));
            // A fresh AppCopy is built for every call, so each text comes from that language's own
            // copy.
            const QString local = (AppCopy(language).*row.get)();
            EXPECT_FALSE(local.trimmed().isEmpty());
            // Only the product's name stays the same in Norvan.
            if (QByteArray(row.name) == "appTitle" && language == UiLanguage::nw)
                EXPECT_EQ(local, english);
            else
                EXPECT_NE(local, english);
        }
        // A '%' left in the output means an unfilled argument slot. This is checked in all three
        // languages, en included.
        for (UiLanguage language : kLanguages)
            EXPECT_FALSE((AppCopy(language).*row.get)().contains(u'%')) << "unfilled placeholder";
    }
}

TEST(AuthCopy, EveryTextIsWrittenInEveryLanguageAndFollowsTheCopy)
{
    for (const AuthText &row : kAuthTexts) {
        SCOPED_TRACE(row.name);
        // AuthCopy takes its language from the AppCopy it is built from, so each language is
        // reached through a new AppCopy.
        const QString english = (AuthCopy(AppCopy(UiLanguage::en)).*row.get)();
        EXPECT_FALSE(english.trimmed().isEmpty());
        for (UiLanguage language : {UiLanguage::nw, UiLanguage::ko}) {
            const QString local = (AuthCopy(AppCopy(language)).*row.get)();
            EXPECT_FALSE(local.trimmed().isEmpty());
            // Unlike AppCopy's appTitle, no auth text may equal en in nw or ko.
            EXPECT_NE(local, english);
        }
    }
    // An AppCopy built with no language gives the en texts.
    EXPECT_EQ(AuthCopy(AppCopy()).forgotPassword(), "Forgot password?");
    EXPECT_EQ(AuthCopy(AppCopy(UiLanguage::en)).passwordMismatch(), "Those passwords do not match.");
    // resetSent inserts the address into the sentence. It comes at the end in en and at the start
    // in nw and ko.
    EXPECT_EQ(AuthCopy(AppCopy(UiLanguage::en)).resetSent("a@b.org"), "We sent a password reset link to a@b.org.");
    EXPECT_EQ(AuthCopy(AppCopy(UiLanguage::nw)).resetSent("a@b.org"), "a@b.org хаяг руу нууц үг сэргээх холбоос илгээлээ.");
    EXPECT_EQ(AuthCopy(AppCopy(UiLanguage::ko)).resetSent("a@b.org"), "a@b.org 주소로 비밀번호 재설정 링크를 보냈어요.");
}

TEST(AppCopy, DefaultsToEnglishAndKeepsGivenTextsExactly)
{
    // Pins exact strings, so a change of wording shows up as a test failure.
    EXPECT_EQ(AppCopy().language(), UiLanguage::en);
    EXPECT_EQ(AppCopy().appTitle(), "Ostrel");
    EXPECT_EQ(AppCopy(UiLanguage::ko).appTitle(), "Ostrel - 오스트렐"); // the name, then in Korean
    EXPECT_EQ(AppCopy(UiLanguage::ko).bookStripLabel(), "책");
    EXPECT_EQ(AppCopy(UiLanguage::nw).bookmarksTitle(), "Хавчуурга ба тодруулга");
    EXPECT_EQ(AppCopy(UiLanguage::ko).bookmarksTitle(), "북마크 & 밑줄");
    EXPECT_EQ(AppCopy(UiLanguage::ko).noMatchingBooks(), "맞는 책이 없습니다");
    EXPECT_EQ(AppCopy(UiLanguage::nw).deleteLabel(), "Устгах");
    // Three plain dots, not a single ellipsis character.
    EXPECT_EQ(AppCopy().linking(), "Connecting...");
    EXPECT_EQ(AppCopy().profileSettings(), "Profile & sign-in");
    EXPECT_EQ(AppCopy().welcomeBody(), "Create a profile on this computer. You can also connect it to an account, so "
                                       "notes, highlights, handwriting, and bookmarks can come back on a new computer.");
    // The Korean word for Korean is the same text that languageName gives.
    for (UiLanguage language : kLanguages)
        EXPECT_EQ(AppCopy(language).languageKorean(), AppCopy(language).languageName(UiLanguage::ko));
}

// A desktop program: the Korean and Norvan texts speak of this device, never of a phone.
TEST(AppCopy, LocalTextsSpeakOfTheDeviceNotAPhone)
{
    // Loops over every plain text row, so new rows are checked without changing this test.
    for (const PlainText &row : kPlainTexts) {
        SCOPED_TRACE(row.name);
        // The forbidden words are given as UTF-8 literals and must be absent from every ko text.
        EXPECT_FALSE((AppCopy(UiLanguage::ko).*row.get)().contains(QString::fromUtf8("휴대폰")));
        const QString norvan = (AppCopy(UiLanguage::nw).*row.get)();
        // Either nw string appearing counts as a failure.
        EXPECT_FALSE(norvan.contains(QString::fromUtf8("утас")) ||
                     norvan.contains(QString::fromUtf8("утс")));
    }
}

// The welcome page and the account texts speak of the computer the app runs on, in every
// language.
TEST(AppCopy, DesktopTextsSpeakOfThisComputer)
{
    // Per language: the phrases for this computer and for a new computer, and words that must
    // never appear.
    struct Case {
        UiLanguage language;
        QString thisComputer;
        QString newComputer;
        QStringList neverSaid;
    };
    const Case cases[] = {
        {UiLanguage::en, "this computer", "a new computer", {"phone", "device"}},
        {UiLanguage::nw, QString::fromUtf8("энэ компьютер"), QString::fromUtf8("шинэ компьютер"),
         {QString::fromUtf8("төхөөрөмж"), QString::fromUtf8("утас")}},
        {UiLanguage::ko, QString::fromUtf8("이 컴퓨터"), QString::fromUtf8("새 컴퓨터"),
         {QString::fromUtf8("기기"), QString::fromUtf8("휴대폰")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(uiLanguageCode(c.language)));
        const AppCopy copy(c.language);
        // Compared in lower case, so a phrase starting a sentence with a capital letter in en
        // still matches.
        const QString welcome = copy.welcomeBody().toLower();
        // Only welcomeBody must also mention a new computer. The loop below requires this computer
        // in all three texts.
        EXPECT_TRUE(welcome.contains(c.thisComputer)) << qPrintable(welcome);
        EXPECT_TRUE(welcome.contains(c.newComputer)) << qPrintable(welcome);
        for (const QString &text : {copy.welcomeBody(), copy.welcomeOffline(), copy.accountUnavailable()}) {
            EXPECT_TRUE(text.toLower().contains(c.thisComputer)) << qPrintable(text);
            // Each forbidden word is checked in each of the three texts, again in lower case.
            for (const QString &word : c.neverSaid)
                EXPECT_FALSE(text.toLower().contains(word)) << qPrintable(text);
        }
    }
}

TEST(AppCopy, GoogleSetupNamesTheBuildsApplicationId)
{
    // Fails for any language whose text stops containing the application id from build settings.
    for (UiLanguage language : kLanguages)
        EXPECT_TRUE(AppCopy(language).googleSetup().contains(QString::fromUtf8(build::androidApplicationId)));
}

TEST(AppCopy, FormattersInEveryLanguage)
{
    struct Case {
        const char *name;
        // Each case calls one formatter with fixed arguments and lists the exact text expected per
        // language.
        std::function<QString(const AppCopy &)> format;
        QString en, nw, ko;
    };
    // validRange uses an en dash in en and nw and a tilde in ko. deleteNoteAsk places the quotes
    // inside the note's name as given, without escaping.
    const Case cases[] = {
        {"chapterCount", [](const AppCopy &c) { return c.chapterCount(50); }, "50 chapters", "50 бүлэг", "50장"},
        {"chapterCount one", [](const AppCopy &c) { return c.chapterCount(1); }, "1 chapters", "1 бүлэг", "1장"},
        {"oldTestament", [](const AppCopy &c) { return c.oldTestament(39); }, "Old Testament (39)", "Хуучин гэрээ (39)", "구약 (39)"},
        {"newTestament", [](const AppCopy &c) { return c.newTestament(27); }, "New Testament (27)", "Шинэ гэрээ (27)", "신약 (27)"},
        {"readProgress", [](const AppCopy &c) { return c.readProgress(3, 50); }, "3 / 50 chapters", "3 / 50 бүлэг", "3 / 50 장"},
        {"moreVerses", [](const AppCopy &c) { return c.moreVerses(4); }, "4 more verses", "Дахин 4 эшлэл", "외 4개 구절"},
        {"footnotes", [](const AppCopy &c) { return c.footnotes(1234); }, "1234 footnotes", "1234 тайлбар", "1234개"},
        {"verses", [](const AppCopy &c) { return c.verses(31102); }, "31102 verses", "31102 эшлэл", "31102절"},
        {"books", [](const AppCopy &c) { return c.books(66); }, "66 books", "66 ном", "66권"},
        {"licenseType", [](const AppCopy &c) { return c.licenseType("CC BY-NC-ND"); }, "License: CC BY-NC-ND", "Лиценз: CC BY-NC-ND",
         "라이선스: CC BY-NC-ND"},
        {"validRange", [](const AppCopy &c) { return c.validRange("2020-01-01", "2030-12-31"); },
         "Valid: 2020-01-01 \u2013 2030-12-31", "Хүчинтэй: 2020-01-01 \u2013 2030-12-31", "유효 기간: 2020-01-01 ~ 2030-12-31"},
        {"chapterTitle", [](const AppCopy &c) { return c.chapterTitle("Genesis", 3); }, "Genesis 3", "Genesis 3", "Genesis 3장"},
        {"chapterItem", [](const AppCopy &c) { return c.chapterItem(12); }, "Chapter 12", "12-р бүлэг", "12장"},
        {"selectedCount", [](const AppCopy &c) { return c.selectedCount(2); }, "2 selected", "2 сонгосон", "2절"},
        {"colored", [](const AppCopy &c) { return c.colored(3); }, "Colored 3 verses", "3 эшлэл будав", "3개 절에 밑줄 추가됨"},
        {"bookmarked", [](const AppCopy &c) { return c.bookmarked(3); }, "Bookmarked 3 verses", "3 эшлэл хавчуулав", "3개 절 북마크됨"},
        {"bookmarksRemoved", [](const AppCopy &c) { return c.bookmarksRemoved(2); }, "Removed 2 bookmarks", "2 хавчуурга хаслаа",
         "북마크 2개 해제"},
        {"copiedReference", [](const AppCopy &c) { return c.copiedReference("John 3:16"); }, "John 3:16 copied", "John 3:16 хуулав",
         "John 3:16 복사됨"},
        {"deleteNoteAsk", [](const AppCopy &c) { return c.deleteNoteAsk("My \"best\" note"); }, "Delete \"My \"best\" note\"?",
         "\"My \"best\" note\"-г устгах уу?", "\"My \"best\" note\" 노트를 삭제하시겠습니까?"},
        {"deleteProfile", [](const AppCopy &c) { return c.deleteProfile("Mary"); },
         "Delete \"Mary\"? Bookmarks, highlights, memos, and notes on this profile will be removed.",
         "\"Mary\" профайлыг устгах уу? Хавчуурга, тодруулга, тэмдэглэл устана.",
         "\"Mary\" 프로필을 삭제하시겠습니까?\n\n모든 북마크, 밑줄, 메모, 노트가 삭제됩니다. 이 작업은 되돌릴 수 없습니다."},
        {"translationUnreadable", [](const AppCopy &c) { return c.translationUnreadable("King James Version", "WEB"); },
         "King James Version could not be read on this computer, so WEB is shown.",
         QString::fromUtf8("King James Version-г энэ компьютер дээр уншиж чадсангүй, тиймээс WEB-г харуулж байна."),
         QString::fromUtf8("이 컴퓨터에서 King James Version을(를) 읽을 수 없어 WEB을(를) 보여 드립니다.")},
        // Values are placed as they are, even when they look like placeholders.
        {"placeholder-like values", [](const AppCopy &c) { return c.chapterTitle("%2 %1", 7); }, "%2 %1 7", "%2 %1 7", "%2 %1 7장"},
        {"placeholder-like range", [](const AppCopy &c) { return c.validRange("%2", "x"); }, "Valid: %2 \u2013 x",
         "Хүчинтэй: %2 \u2013 x", "유효 기간: %2 ~ x"},
    };
    // Each case is run against a newly built AppCopy for each of the three languages.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.format(AppCopy(UiLanguage::en)), c.en);
        EXPECT_EQ(c.format(AppCopy(UiLanguage::nw)), c.nw);
        EXPECT_EQ(c.format(AppCopy(UiLanguage::ko)), c.ko);
    }
}

TEST(AppCopy, HighlightNames)
{
    struct Case {
        QString color, en, nw, ko;
    };
    // Only the five lower-case colour names match. "Green" differs in case, and "Green", "purple"
    // and "" all fall back to the yellow name.
    const Case cases[] = {
        {"green", "Green", "Ногоон", "초록"}, {"blue", "Blue", "Цэнхэр", "파랑"},
        {"pink", "Pink", "Ягаан", "분홍"},    {"orange", "Orange", "Улбар шар", "주황"},
        {"yellow", "Yellow", "Шар", "노랑"},  {"Green", "Yellow", "Шар", "노랑"},
        {"purple", "Yellow", "Шар", "노랑"},  {"", "Yellow", "Шар", "노랑"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.color.toStdString());
        EXPECT_EQ(AppCopy(UiLanguage::en).highlightName(c.color), c.en);
        EXPECT_EQ(AppCopy(UiLanguage::nw).highlightName(c.color), c.nw);
        EXPECT_EQ(AppCopy(UiLanguage::ko).highlightName(c.color), c.ko);
    }
}

TEST(AppCopy, AuthErrorsByCode)
{
    struct Case {
        QString code, en, nw, ko;
    };
    // Two pairs of codes share a text: invalid-credential with invalid-login-credentials, and
    // email-already-in-use with credential-already-in-use. Any other code, including one differing
    // only in case and the empty code, follows a general failure line in parentheses.
    const Case cases[] = {
        {"user-not-found", "That email is not registered.", "Энэ и-мэйл бүртгэлгүй.", "등록되지 않은 이메일입니다."},
        {"wrong-password", "That password is not correct.", "Нууц үг буруу.", "비밀번호가 올바르지 않습니다."},
        {"invalid-credential", "That email or password is not correct.", "И-мэйл эсвэл нууц үг буруу байна.",
         "이메일 또는 비밀번호가 올바르지 않습니다."},
        {"invalid-login-credentials", "That email or password is not correct.", "И-мэйл эсвэл нууц үг буруу байна.",
         "이메일 또는 비밀번호가 올바르지 않습니다."},
        {"email-already-in-use", "That email is already in use.", "Энэ и-мэйл аль хэдийн ашиглагдсан.", "이미 사용 중인 이메일입니다."},
        {"credential-already-in-use", "That email is already in use.", "Энэ и-мэйл аль хэдийн ашиглагдсан.", "이미 사용 중인 이메일입니다."},
        {"weak-password", "Use at least 6 characters.", "Дор хаяж 6 тэмдэгт оруулна уу.", "비밀번호가 너무 약합니다. 6자 이상 입력하세요."},
        {"invalid-email", "That email does not look right.", "И-мэйлийн хэлбэр буруу.", "올바른 이메일 형식이 아닙니다."},
        {"operation-not-allowed", "This sign-in method is not available.", "Энэ нэвтрэх арга боломжгүй.", "이 로그인 방식은 사용할 수 없습니다."},
        {"too-many-requests", "Too many attempts. Wait and try again.", "Хэт олон оролдлого. Түр хүлээгээд дахин оролдоно уу.",
         "너무 많은 요청이 있었습니다. 잠시 후 다시 시도하세요."},
        {"network-request-failed", "No network connection. Check the internet and try again.",
         "Сүлжээний холболт алга. Интернэтээ шалгаад дахин оролдоно уу.", "네트워크에 연결할 수 없습니다. 인터넷을 확인한 뒤 다시 시도해 주세요."},
        // Codes compare exactly; anything else is named in the fallback.
        {"User-Not-Found", "Sign-in failed. (User-Not-Found)", "Нэвтэрч чадсангүй. (User-Not-Found)",
         "로그인 중 오류가 발생했습니다. (User-Not-Found)"},
        {"internal-error", "Sign-in failed. (internal-error)", "Нэвтэрч чадсангүй. (internal-error)",
         "로그인 중 오류가 발생했습니다. (internal-error)"},
        {"", "Sign-in failed. ()", "Нэвтэрч чадсангүй. ()", "로그인 중 오류가 발생했습니다. ()"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(AppCopy(UiLanguage::en).authError(c.code), c.en);
        EXPECT_EQ(AppCopy(UiLanguage::nw).authError(c.code), c.nw);
        EXPECT_EQ(AppCopy(UiLanguage::ko).authError(c.code), c.ko);
    }
}

TEST(AppCopy, NamesOfLanguagesAndTranslations)
{
    // languageName gives a language's name as written in the copy's own language.
    EXPECT_EQ(AppCopy(UiLanguage::ko).languageName(UiLanguage::nw), "Norvan");
    EXPECT_EQ(AppCopy(UiLanguage::nw).languageName(UiLanguage::ko), "Солонгос");
    EXPECT_EQ(AppCopy(UiLanguage::en).languageName(UiLanguage::ko), "Korean");
    for (UiLanguage language : kLanguages) {
        const AppCopy copy(language);
        EXPECT_EQ(copy.translationName("bsb"), "Berean Standard Bible");
        // Lookups use the id as given: "hlv" and the unknown "xyz" give the same name, in every
        // language.
        EXPECT_EQ(copy.translationName("hlv"), "Ostrel (HLV 2015)");
        EXPECT_EQ(copy.translationName("xyz"), "Ostrel (HLV 2015)");
        EXPECT_EQ(copy.chipLabel("krv"), "개역한글");
        // Unknown ids such as "abc" come out as the id in upper case, in every language.
        EXPECT_EQ(copy.chipLabel("web"), "WEB");
        EXPECT_EQ(copy.chipLabel("abc"), "ABC");
    }
}
