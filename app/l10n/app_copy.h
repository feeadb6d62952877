#pragma once

// The shared UI texts for one UI language. An AppCopy holds only its language and chooses
// every text when it is read, so it is cheap to make whenever the language may have changed.
// Numbers are written in plain decimal digits without grouping; text arguments are placed
// unchanged. The English forms take no plural agreement.

#include "app/l10n/ui_language.h"

#include <QString>

class QWidget;

namespace ostrel {

struct AppTexts;

class AppCopy {
public:
    explicit AppCopy(UiLanguage language = UiLanguage::en);

    UiLanguage language() const { return m_language; }
    // Two copies are the same catalogue exactly when their languages are the same.
    bool operator==(const AppCopy &) const = default;

    // The copy handed down to the widget (AppCopyScope::of): English where none is.
    static AppCopy of(const QWidget *widget);

    // App shell and first run
    QString appTitle() const;
    QString readerName() const;
    QString initError() const;
    QString retry() const;
    QString languageTitle() const;
    QString welcomeTitle() const;
    QString welcomeBody() const;
    QString welcomeOffline() const;
    QString createProfile() const;
    QString notNow() const;
    // Home, navigation, drawer and menu button
    QString bible() const;
    QString notes() const;
    QString bookmarks() const;
    QString navReadingChart() const;
    QString navMyPage() const;
    QString continueReading() const;
    QString menu() const;
    QString menuReading() const;
    QString menuDisplay() const;
    QString menuLanguageTranslation() const;
    QString profileSettings() const;
    QString menuAccount() const;
    QString menuHelp() const;
    QString appVersion() const;
    // My page
    QString myPage() const;
    QString readingSettings() const;
    QString textSize() const;
    QString uiLanguage() const;
    QString languageKorean() const;
    QString translation() const;
    QString brightness() const;
    QString themeSystem() const;
    QString themeLight() const;
    QString themeDark() const;
    QString switchProfile() const;
    QString bibleInfo() const;
    QString bookCountLabel() const;
    QString chapterCountLabel() const;
    QString verseCountLabel() const;
    QString footnoteCountLabel() const;
    QString licenseHeading() const;
    QString kjvCrownPatent() const;
    QString offlineLine() const;
    // Profiles
    QString chooseProfile() const;
    QString noProfiles() const;
    QString makeProfile() const;
    QString newProfile() const;
    QString name() const;
    QString nameHint() const;
    QString color() const;
    QString rename() const;
    QString newName() const;
    QString save() const;
    QString linked() const;
    QString unlinked() const;
    QString accountUnavailable() const;
    QString deleteProfileTitle() const;
    QString deleteLabel() const; // "Delete"; delete itself is a C++ keyword
    QString cancel() const;
    // Account link
    QString connectAccount() const;
    QString close() const;
    QString linkWithEmail() const;
    QString newEmailAccount() const;
    QString email() const;
    QString password() const;
    QString linking() const;
    QString linkedNotes() const;
    QString notesFetchFailed() const;
    QString needEmailPassword() const;
    QString linkFailed() const;
    QString googleSetup() const;
    QString applePhoneOnly() const;
    QString appleNoToken() const;
    QString appleFailed() const;
    // Reader
    QString home() const;
    QString openNoteHere() const;
    QString closeNote() const;
    QString showBookList() const;
    QString hideBookList() const;
    QString chooseChapter() const;
    QString chooseBook() const;
    QString copyChapter() const;
    QString markChapterRead() const;
    QString unmarkChapterRead() const;
    QString previous() const;
    QString next() const;
    QString readerMainTranslation() const;
    QString readerCompareWith() const;
    QString done() const;
    QString translationMissing() const;
    QString chapterFailed() const;
    QString footnote() const;
    QString clearSelection() const;
    QString copyVerse() const;
    QString bookmark() const;
    QString removeBookmark() const;
    QString verseColor() const;
    QString addToNote() const;
    QString clearColor() const;
    QString versesInserted() const;
    // The keys that select and copy verses (not in the fixed catalogue: the reader's own).
    QString verseKeys() const;
    QString chapterCopied() const;
    QString showBible() const;
    QString hideBible() const;
    // Passage panel
    QString searchBooks() const;
    QString noMatchingBooks() const;
    QString back() const;
    QString bookStripLabel() const;
    // Notes
    QString newNote() const;
    QString noNotes() const;
    QString notesEmpty() const;
    QString handwriting() const;
    QString deleteNote() const;
    QString editNote() const;
    QString copyNote() const;
    QString shareNote() const;
    QString noteCopied() const;
    QString needNoteContent() const;
    QString photoTooBig() const;
    QString deleteThisNote() const;
    QString noteHint() const;
    QString noteShareCopied() const;
    QString noteShareCopiedWithImage() const;
    QString noteShareFailed() const;
    QString photoUnreadable() const;
    QString photoNotPicture() const;
    QString typeTool() const;
    QString penTool() const;
    QString highlightTool() const;
    QString eraserTool() const;
    QString underlineTool() const;
    QString photoTool() const;
    QString undoStroke() const;
    QString clearInkColor() const;
    // Bookmarks and highlights
    QString bookmarksTitle() const;
    QString highlights() const;
    QString noBookmarks() const;
    QString bookmarkEmptyBody() const;
    QString noHighlights() const;
    QString highlightEmptyBody() const;
    // Reading chart
    QString readingPlanTitle() const;
    QString overallProgress() const;
    QString chartHint() const;
    QString readNextChapter() const;
    QString markAllRead() const;
    QString clearMarks() const;

    // Formatters
    QString chapterCount(int count) const;
    QString oldTestament(int bookCount) const;
    QString newTestament(int bookCount) const;
    QString readProgress(int chaptersRead, int chaptersInAll) const;
    QString moreVerses(int count) const;
    QString footnotes(int count) const;
    QString verses(int count) const;
    QString books(int count) const;
    QString licenseType(const QString &type) const;
    QString validRange(const QString &from, const QString &to) const;
    QString chapterTitle(const QString &bookName, int chapter) const;
    QString chapterItem(int chapter) const;
    QString selectedCount(int count) const;
    QString colored(int count) const;
    QString bookmarked(int count) const;
    QString bookmarksRemoved(int count) const;
    QString copiedReference(const QString &reference) const;
    QString deleteNoteAsk(const QString &title) const;
    QString deleteProfile(const QString &profileName) const;
    // The note pane's save failed, for the reason given.
    QString noteNotSaved(const QString &reason) const;
    // The chosen translation's text could not be read: the one shown instead is named.
    QString translationUnreadable(const QString &chosen, const QString &shown) const;
    // Shared without a mail program, and no program showed the folder: where the ink's picture is.
    QString noteShareCopiedImageAt(const QString &path) const;
    // The reader's read mark was set or taken off the chapter of that title.
    QString chapterMarkedRead(const QString &chapterTitle) const;
    QString chapterUnmarkedRead(const QString &chapterTitle) const;

    // Mappings; unknown keys fall back as noted.
    QString highlightName(const QString &colorName) const; // else the yellow name
    QString translationName(const QString &id) const;      // else the primary translation's name
    QString languageName(UiLanguage language) const;
    QString chipLabel(const QString &id) const;            // else the id in upper case
    QString authError(const QString &code) const;          // else "Sign-in failed. (code)"

private:
    const AppTexts &texts() const;

    UiLanguage m_language;
};

} // namespace ostrel
