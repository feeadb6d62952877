#pragma once

// One language's table of the shared UI texts. Each language fills one table in its own
// file (app_texts_en.cpp, app_texts_nw.cpp, app_texts_ko.cpp), so every text of a language
// can be reviewed in one place. Texts are UTF-8; formatter texts hold %1 and %2 for their
// values in argument order, and googleSetup holds %1 for the application id of the build.

namespace ostrel {

struct AppTexts {
    // App shell and first run
    const char *appTitle;
    const char *readerName;
    const char *initError;
    const char *retry;
    const char *languageTitle;
    const char *welcomeTitle;
    const char *welcomeBody;
    const char *welcomeOffline;
    const char *createProfile;
    const char *notNow;
    // Home, navigation, drawer and menu button
    const char *bible;
    const char *notes;
    const char *bookmarks;
    const char *navReadingChart;
    const char *navMyPage;
    const char *continueReading;
    const char *menu;
    const char *menuReading;
    const char *menuDisplay;
    const char *menuLanguageTranslation;
    const char *profileSettings;
    const char *menuAccount;
    const char *menuHelp;
    const char *appVersion;
    // My page
    const char *myPage;
    const char *readingSettings;
    const char *textSize;
    const char *uiLanguage;
    const char *languageKorean;
    const char *translation;
    const char *brightness;
    const char *themeSystem;
    const char *themeLight;
    const char *themeDark;
    const char *switchProfile;
    const char *bibleInfo;
    const char *bookCountLabel;
    const char *chapterCountLabel;
    const char *verseCountLabel;
    const char *footnoteCountLabel;
    const char *licenseHeading;
    const char *kjvCrownPatent;
    const char *offlineLine;
    // Profiles
    const char *chooseProfile;
    const char *noProfiles;
    const char *makeProfile;
    const char *newProfile;
    const char *name;
    const char *nameHint;
    const char *color;
    const char *rename;
    const char *newName;
    const char *save;
    const char *linked;
    const char *unlinked;
    const char *accountUnavailable;
    const char *deleteProfileTitle;
    const char *deleteLabel;
    const char *cancel;
    // Account link
    const char *connectAccount;
    const char *close;
    const char *linkWithEmail;
    const char *newEmailAccount;
    const char *email;
    const char *password;
    const char *linking;
    const char *linkedNotes;
    const char *notesFetchFailed;
    const char *needEmailPassword;
    const char *linkFailed;
    const char *googleSetup;
    const char *applePhoneOnly;
    const char *appleNoToken;
    const char *appleFailed;
    // Reader
    const char *home;
    const char *openNoteHere;
    const char *closeNote;
    const char *showBookList;
    const char *hideBookList;
    const char *chooseChapter;
    const char *chooseBook;
    const char *copyChapter;
    const char *markChapterRead;
    const char *unmarkChapterRead;
    const char *previous;
    const char *next;
    const char *readerMainTranslation;
    const char *readerCompareWith;
    const char *done;
    const char *translationMissing;
    const char *chapterFailed;
    const char *footnote;
    const char *clearSelection;
    const char *copyVerse;
    const char *bookmark;
    const char *removeBookmark;
    const char *verseColor;
    const char *addToNote;
    const char *clearColor;
    const char *versesInserted;
    const char *verseKeys; // the keys that select verses, for the verse numbers' tooltip
    const char *chapterCopied;
    const char *showBible;
    const char *hideBible;
    // Passage panel
    const char *searchBooks;
    const char *noMatchingBooks;
    const char *back;
    const char *bookStripLabel;
    // Notes
    const char *newNote;
    const char *noNotes;
    const char *notesEmpty;
    const char *handwriting;
    const char *deleteNote;
    const char *editNote;
    const char *copyNote;
    const char *shareNote;
    const char *noteCopied;
    const char *needNoteContent;
    const char *photoTooBig;
    const char *deleteThisNote;
    const char *noteHint;
    // Sharing a note where no mail program takes it; a photo file that cannot be read
    const char *noteShareCopied;
    const char *noteShareCopiedWithImage;
    const char *noteShareFailed;
    const char *photoUnreadable;
    const char *photoNotPicture;
    const char *typeTool;
    const char *penTool;
    const char *highlightTool;
    const char *eraserTool;
    const char *underlineTool;
    const char *photoTool;
    const char *undoStroke;
    const char *clearInkColor;
    // Bookmarks and highlights
    const char *bookmarksTitle;
    const char *highlights;
    const char *noBookmarks;
    const char *bookmarkEmptyBody;
    const char *noHighlights;
    const char *highlightEmptyBody;
    // Reading chart
    const char *readingPlanTitle;
    const char *overallProgress;
    const char *chartHint;
    const char *readNextChapter;
    const char *markAllRead;
    const char *clearMarks;
    // Formatters
    const char *chapterCount;
    const char *oldTestament;
    const char *newTestament;
    const char *readProgress;
    const char *moreVerses;
    const char *footnotes;
    const char *verses;
    const char *books;
    const char *licenseType;
    const char *validRange;
    const char *chapterTitle;
    const char *chapterItem;
    const char *selectedCount;
    const char *colored;
    const char *bookmarked;
    const char *bookmarksRemoved;
    const char *copiedReference;
    const char *deleteNoteAsk;
    const char *deleteProfile;
    const char *noteNotSaved;
    const char *translationUnreadable;
    const char *noteShareCopiedImageAt;
    const char *chapterMarkedRead;
    const char *chapterUnmarkedRead;
    // Highlight colour names
    const char *highlightGreen;
    const char *highlightBlue;
    const char *highlightPink;
    const char *highlightOrange;
    const char *highlightYellow;
    // Authentication errors by code
    const char *authUserNotFound;
    const char *authWrongPassword;
    const char *authInvalidCredential;
    const char *authEmailInUse;
    const char *authWeakPassword;
    const char *authInvalidEmail;
    const char *authOperationNotAllowed;
    const char *authTooManyRequests;
    const char *authNetworkRequestFailed;
    const char *authOtherError;
};

// The account-link dialog's own texts; resetSent holds %1 for the e-mail address.
struct AuthTexts {
    const char *forgotPassword;
    const char *confirmPassword;
    const char *passwordMismatch;
    const char *appleSetup;
    const char *resetNeedEmail;
    const char *resetSent;
};

extern const AppTexts appTextsEn;
extern const AppTexts appTextsNw;
extern const AppTexts appTextsKo;

extern const AuthTexts authTextsEn;
extern const AuthTexts authTextsNw;
extern const AuthTexts authTextsKo;

} // namespace ostrel
