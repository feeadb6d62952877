/*
 * Turns a UiLanguage into the strings of one fixed text catalogue. Each getter calls texts() to
 * pick the catalogue, reads a UTF-8 field from it and, for formatters, fills its numbered places
 * with QString::arg. Nothing is cached, so a result depends on the copy's language alone. Mappings
 * compare a given key with fixed strings and fall back to a default text, while translation,
 * language and chip names are passed on to the free functions of languages.h.
 */
#include "app/l10n/app_copy.h"

#include "app/core/build_settings.h"
#include "app/l10n/app_texts.h"
#include "app/l10n/languages.h"

namespace ostrel {

namespace {

// Decodes a catalogue field as UTF-8, so non-ASCII texts come out whole rather than byte by byte
// as Latin-1.
QString text(const char *utf8) { return QString::fromUtf8(utf8); }

// Fills the lowest-numbered place of the pattern with n in plain decimal: for a pattern "%1
// chapters" and n = 1189 the result is "1189 chapters", with no digit grouping and no plural
// change.
QString withNumber(const char *pattern, int n) { return text(pattern).arg(QString::number(n)); }

} // namespace

// Stores only the language; the catalogue is looked up again on each read, so copying an AppCopy
// copies a single enum value.
AppCopy::AppCopy(UiLanguage language) : m_language(language) {}

// By index: above 1 is Korean, above 0 Norvan, anything else English.
const AppTexts &AppCopy::texts() const
{
    // Comparing ranks instead of naming enum values means every value, in range or not, maps to
    // one of the three catalogues and never to none.
    const int index = static_cast<int>(m_language);
    if (index > 1)
        return appTextsKo;
    if (index > 0)
        return appTextsNw;
    return appTextsEn;
}

// Each plain getter reads the same-named field from the chosen catalogue, so every name listed
// below must exist both as an AppCopy member and as an AppTexts field, or the build fails.
#define OSTREL_PLAIN_TEXT(name) \
    QString AppCopy::name() const { return text(texts().name); }

OSTREL_PLAIN_TEXT(appTitle)
OSTREL_PLAIN_TEXT(readerName)
OSTREL_PLAIN_TEXT(initError)
OSTREL_PLAIN_TEXT(retry)
OSTREL_PLAIN_TEXT(languageTitle)
OSTREL_PLAIN_TEXT(welcomeTitle)
OSTREL_PLAIN_TEXT(welcomeBody)
OSTREL_PLAIN_TEXT(welcomeOffline)
OSTREL_PLAIN_TEXT(createProfile)
OSTREL_PLAIN_TEXT(notNow)
OSTREL_PLAIN_TEXT(bible)
OSTREL_PLAIN_TEXT(notes)
OSTREL_PLAIN_TEXT(bookmarks)
OSTREL_PLAIN_TEXT(navReadingChart)
OSTREL_PLAIN_TEXT(navMyPage)
OSTREL_PLAIN_TEXT(continueReading)
OSTREL_PLAIN_TEXT(menu)
OSTREL_PLAIN_TEXT(menuReading)
OSTREL_PLAIN_TEXT(menuDisplay)
OSTREL_PLAIN_TEXT(menuLanguageTranslation)
OSTREL_PLAIN_TEXT(profileSettings)
OSTREL_PLAIN_TEXT(menuAccount)
OSTREL_PLAIN_TEXT(menuHelp)
OSTREL_PLAIN_TEXT(appVersion)
OSTREL_PLAIN_TEXT(myPage)
OSTREL_PLAIN_TEXT(readingSettings)
OSTREL_PLAIN_TEXT(textSize)
OSTREL_PLAIN_TEXT(uiLanguage)
OSTREL_PLAIN_TEXT(languageKorean)
OSTREL_PLAIN_TEXT(translation)
OSTREL_PLAIN_TEXT(brightness)
OSTREL_PLAIN_TEXT(themeSystem)
OSTREL_PLAIN_TEXT(themeLight)
OSTREL_PLAIN_TEXT(themeDark)
OSTREL_PLAIN_TEXT(switchProfile)
OSTREL_PLAIN_TEXT(bibleInfo)
OSTREL_PLAIN_TEXT(bookCountLabel)
OSTREL_PLAIN_TEXT(chapterCountLabel)
OSTREL_PLAIN_TEXT(verseCountLabel)
OSTREL_PLAIN_TEXT(footnoteCountLabel)
OSTREL_PLAIN_TEXT(licenseHeading)
OSTREL_PLAIN_TEXT(kjvCrownPatent)
OSTREL_PLAIN_TEXT(offlineLine)
OSTREL_PLAIN_TEXT(chooseProfile)
OSTREL_PLAIN_TEXT(noProfiles)
OSTREL_PLAIN_TEXT(makeProfile)
OSTREL_PLAIN_TEXT(newProfile)
OSTREL_PLAIN_TEXT(name)
OSTREL_PLAIN_TEXT(nameHint)
OSTREL_PLAIN_TEXT(color)
OSTREL_PLAIN_TEXT(rename)
OSTREL_PLAIN_TEXT(newName)
OSTREL_PLAIN_TEXT(save)
OSTREL_PLAIN_TEXT(linked)
OSTREL_PLAIN_TEXT(unlinked)
OSTREL_PLAIN_TEXT(accountUnavailable)
OSTREL_PLAIN_TEXT(deleteProfileTitle)
OSTREL_PLAIN_TEXT(deleteLabel)
OSTREL_PLAIN_TEXT(cancel)
OSTREL_PLAIN_TEXT(connectAccount)
OSTREL_PLAIN_TEXT(close)
OSTREL_PLAIN_TEXT(linkWithEmail)
OSTREL_PLAIN_TEXT(newEmailAccount)
OSTREL_PLAIN_TEXT(email)
OSTREL_PLAIN_TEXT(password)
OSTREL_PLAIN_TEXT(linking)
OSTREL_PLAIN_TEXT(linkedNotes)
OSTREL_PLAIN_TEXT(notesFetchFailed)
OSTREL_PLAIN_TEXT(needEmailPassword)
OSTREL_PLAIN_TEXT(linkFailed)
OSTREL_PLAIN_TEXT(applePhoneOnly)
OSTREL_PLAIN_TEXT(appleNoToken)
OSTREL_PLAIN_TEXT(appleFailed)
OSTREL_PLAIN_TEXT(home)
OSTREL_PLAIN_TEXT(openNoteHere)
OSTREL_PLAIN_TEXT(closeNote)
OSTREL_PLAIN_TEXT(showBookList)
OSTREL_PLAIN_TEXT(hideBookList)
OSTREL_PLAIN_TEXT(chooseChapter)
OSTREL_PLAIN_TEXT(chooseBook)
OSTREL_PLAIN_TEXT(copyChapter)
OSTREL_PLAIN_TEXT(markChapterRead)
OSTREL_PLAIN_TEXT(unmarkChapterRead)
OSTREL_PLAIN_TEXT(previous)
OSTREL_PLAIN_TEXT(next)
OSTREL_PLAIN_TEXT(readerMainTranslation)
OSTREL_PLAIN_TEXT(readerCompareWith)
OSTREL_PLAIN_TEXT(done)
OSTREL_PLAIN_TEXT(translationMissing)
OSTREL_PLAIN_TEXT(chapterFailed)
OSTREL_PLAIN_TEXT(footnote)
OSTREL_PLAIN_TEXT(clearSelection)
OSTREL_PLAIN_TEXT(copyVerse)
OSTREL_PLAIN_TEXT(bookmark)
OSTREL_PLAIN_TEXT(removeBookmark)
OSTREL_PLAIN_TEXT(verseColor)
OSTREL_PLAIN_TEXT(addToNote)
OSTREL_PLAIN_TEXT(clearColor)
OSTREL_PLAIN_TEXT(versesInserted)
OSTREL_PLAIN_TEXT(verseKeys)
OSTREL_PLAIN_TEXT(chapterCopied)
OSTREL_PLAIN_TEXT(showBible)
OSTREL_PLAIN_TEXT(hideBible)
OSTREL_PLAIN_TEXT(searchBooks)
OSTREL_PLAIN_TEXT(noMatchingBooks)
OSTREL_PLAIN_TEXT(back)
OSTREL_PLAIN_TEXT(bookStripLabel)
OSTREL_PLAIN_TEXT(newNote)
OSTREL_PLAIN_TEXT(noNotes)
OSTREL_PLAIN_TEXT(notesEmpty)
OSTREL_PLAIN_TEXT(handwriting)
OSTREL_PLAIN_TEXT(deleteNote)
OSTREL_PLAIN_TEXT(editNote)
OSTREL_PLAIN_TEXT(copyNote)
OSTREL_PLAIN_TEXT(shareNote)
OSTREL_PLAIN_TEXT(noteCopied)
OSTREL_PLAIN_TEXT(needNoteContent)
OSTREL_PLAIN_TEXT(photoTooBig)
OSTREL_PLAIN_TEXT(deleteThisNote)
OSTREL_PLAIN_TEXT(noteHint)
OSTREL_PLAIN_TEXT(noteShareCopied)
OSTREL_PLAIN_TEXT(noteShareCopiedWithImage)
OSTREL_PLAIN_TEXT(noteShareFailed)
OSTREL_PLAIN_TEXT(photoUnreadable)
OSTREL_PLAIN_TEXT(photoNotPicture)
OSTREL_PLAIN_TEXT(typeTool)
OSTREL_PLAIN_TEXT(penTool)
OSTREL_PLAIN_TEXT(highlightTool)
OSTREL_PLAIN_TEXT(eraserTool)
OSTREL_PLAIN_TEXT(underlineTool)
OSTREL_PLAIN_TEXT(photoTool)
OSTREL_PLAIN_TEXT(undoStroke)
OSTREL_PLAIN_TEXT(clearInkColor)
OSTREL_PLAIN_TEXT(bookmarksTitle)
OSTREL_PLAIN_TEXT(highlights)
OSTREL_PLAIN_TEXT(noBookmarks)
OSTREL_PLAIN_TEXT(bookmarkEmptyBody)
OSTREL_PLAIN_TEXT(noHighlights)
OSTREL_PLAIN_TEXT(highlightEmptyBody)
OSTREL_PLAIN_TEXT(readingPlanTitle)
OSTREL_PLAIN_TEXT(overallProgress)
OSTREL_PLAIN_TEXT(chartHint)
OSTREL_PLAIN_TEXT(readNextChapter)
OSTREL_PLAIN_TEXT(markAllRead)
OSTREL_PLAIN_TEXT(clearMarks)

#undef OSTREL_PLAIN_TEXT

QString AppCopy::googleSetup() const { return text(texts().googleSetup).arg(text(build::androidApplicationId)); }

// Count formatters share withNumber; a negative count keeps its minus sign, e.g. -3 is written as
// "-3".
QString AppCopy::chapterCount(int count) const { return withNumber(texts().chapterCount, count); }
QString AppCopy::oldTestament(int bookCount) const { return withNumber(texts().oldTestament, bookCount); }
QString AppCopy::newTestament(int bookCount) const { return withNumber(texts().newTestament, bookCount); }

QString AppCopy::readProgress(int chaptersRead, int chaptersInAll) const
{
    // Both numbers are formatted before arg, so 12 of 1189 fills %1 with "12" and %2 with "1189"
    // in one pass, whatever order the pattern puts them in.
    return text(texts().readProgress).arg(QString::number(chaptersRead), QString::number(chaptersInAll));
}

QString AppCopy::moreVerses(int count) const { return withNumber(texts().moreVerses, count); }
QString AppCopy::footnotes(int count) const { return withNumber(texts().footnotes, count); }
QString AppCopy::verses(int count) const { return withNumber(texts().verses, count); }
QString AppCopy::books(int count) const { return withNumber(texts().books, count); }
QString AppCopy::licenseType(const QString &type) const { return text(texts().licenseType).arg(type); }

// The multi-argument arg() fills both places in one pass, so a "%2" inside the first value
// stays as it is.
QString AppCopy::validRange(const QString &from, const QString &to) const
{
    return text(texts().validRange).arg(from, to);
}

QString AppCopy::chapterTitle(const QString &bookName, int chapter) const
{
    // The book name fills %1 and the chapter number %2, e.g. "John" and 3 give "John 3" for a
    // pattern "%1 %2"; a pattern may also place them in the other order.
    return text(texts().chapterTitle).arg(bookName, QString::number(chapter));
}

QString AppCopy::chapterItem(int chapter) const { return withNumber(texts().chapterItem, chapter); }
// As with the other counts, the number fills only the lowest-numbered place; any higher place in
// the pattern is left as it stands.
QString AppCopy::selectedCount(int count) const { return withNumber(texts().selectedCount, count); }
QString AppCopy::colored(int count) const { return withNumber(texts().colored, count); }
QString AppCopy::bookmarked(int count) const { return withNumber(texts().bookmarked, count); }
QString AppCopy::bookmarksRemoved(int count) const { return withNumber(texts().bookmarksRemoved, count); }
QString AppCopy::copiedReference(const QString &reference) const { return text(texts().copiedReference).arg(reference); }
QString AppCopy::deleteNoteAsk(const QString &title) const { return text(texts().deleteNoteAsk).arg(title); }
QString AppCopy::deleteProfile(const QString &profileName) const { return text(texts().deleteProfile).arg(profileName); }
QString AppCopy::noteNotSaved(const QString &reason) const { return text(texts().noteNotSaved).arg(reason); }
QString AppCopy::translationUnreadable(const QString &chosen, const QString &shown) const
{
    // chosen fills %1 and shown %2 in one pass, so a translation name that holds "%2" cannot pull
    // in the second name.
    return text(texts().translationUnreadable).arg(chosen, shown);
}
QString AppCopy::noteShareCopiedImageAt(const QString &path) const
{
    return text(texts().noteShareCopiedImageAt).arg(path);
}
QString AppCopy::chapterMarkedRead(const QString &chapterTitle) const
{
    return text(texts().chapterMarkedRead).arg(chapterTitle);
}
QString AppCopy::chapterUnmarkedRead(const QString &chapterTitle) const
{
    return text(texts().chapterUnmarkedRead).arg(chapterTitle);
}

QString AppCopy::highlightName(const QString &colorName) const
{
    // Fetches the catalogue once, so every branch below reads the same language.
    const AppTexts &t = texts();
    // Matches are exact and case-sensitive: "Green" or any unknown name gets the yellow text, so
    // yellow also serves as the default.
    if (colorName == u"green")
        return text(t.highlightGreen);
    if (colorName == u"blue")
        return text(t.highlightBlue);
    if (colorName == u"pink")
        return text(t.highlightPink);
    if (colorName == u"orange")
        return text(t.highlightOrange);
    return text(t.highlightYellow);
}

QString AppCopy::translationName(const QString &id) const { return ostrel::translationName(id); }
// Passes this copy's own language as the second argument, alongside the language to be named.
QString AppCopy::languageName(UiLanguage language) const { return ostrel::languageName(language, m_language); }
QString AppCopy::chipLabel(const QString &id) const { return ostrel::chipLabel(id); }

QString AppCopy::authError(const QString &code) const
{
    const AppTexts &t = texts();
    if (code == u"user-not-found")
        return text(t.authUserNotFound);
    if (code == u"wrong-password")
        return text(t.authWrongPassword);
    // Two codes share one text here and two more on the next test, so several service codes
    // collapse onto the same message.
    if (code == u"invalid-credential" || code == u"invalid-login-credentials")
        return text(t.authInvalidCredential);
    if (code == u"email-already-in-use" || code == u"credential-already-in-use")
        return text(t.authEmailInUse);
    if (code == u"weak-password")
        return text(t.authWeakPassword);
    if (code == u"invalid-email")
        return text(t.authInvalidEmail);
    if (code == u"operation-not-allowed")
        return text(t.authOperationNotAllowed);
    if (code == u"too-many-requests")
        return text(t.authTooManyRequests);
    if (code == u"network-request-failed")
        return text(t.authNetworkRequestFailed);
    // An unmatched code is not dropped: it is placed into the general error pattern, e.g.
    // "internal-error" fills that pattern's place verbatim.
    return text(t.authOtherError).arg(code);
}

} // namespace ostrel
