#pragma once

// What the Bible books page shows and when, without widgets: loading the index, the books of
// both testaments, the continue-reading place, whether the account prompt shows, the
// copyright line, and reopening the last place once per page.
//
// The page follows the profiles, the settings, the account service and the Bible text
// service: each notification is one changed(). Following the Bible service too keeps the
// page from showing the previous translation after a switch (the settings notify before the
// new index has loaded). A failed index load is logged and tried again on the Bible
// service's next notification; until then the page keeps loading.

#include "app/models/bible_index.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace ostrel {

class AppSettings;
class AuthService;
class BibleService;
class ProfileService;

class BibleBooksSession : public QObject {
    Q_OBJECT
public:
    // A chapter of the current translation to reopen.
    struct Place {
        QString bookId;
        int chapter = 0;
        QString shortName;

        bool operator==(const Place &) const = default;
    };

    static inline const QString kLoadFailedPrefix = QStringLiteral("Bible books: index not loaded: ");

    // `auth` may be none (no prompt then).
    BibleBooksSession(ProfileService *profiles, AuthService *auth, AppSettings *settings, BibleService *bible,
                      QObject *parent = nullptr);

    // Starts loading the index (not awaited).
    void start();
    bool isLoading() const { return m_loading; }
    bool isResumed() const { return m_resumed; }

    BibleService &bible() const { return *m_bible; }
    QList<BookMeta> oldTestamentBooks() const;
    QList<BookMeta> newTestamentBooks() const;
    // The current index's copyright text; empty without an index.
    QString copyright() const;
    // The active profile's last reading position, when its book is in the current index.
    std::optional<Place> lastPlace() const;
    // An active profile without a linked account, the cloud configured, the prompt not dismissed.
    bool showsAccountPrompt() const;

    // The place to reopen by itself, at most once per page: none while a place was already
    // taken, or while there is none in the current index (a later call may then still take it).
    std::optional<Place> takeResume();

    // The prompt's "Not now": for good, on this installation.
    void dismissAccountPrompt();

signals:
    // A service the page follows notified: show it again.
    void changed();
    // The index has loaded: the page shows its books from now on.
    void loaded();

private:
    QCoro::Task<> loadBible();
    void bibleChanged();
    void finishLoading();

    ProfileService *m_profiles;
    AuthService *m_auth;
    AppSettings *m_settings;
    BibleService *m_bible;
    bool m_loading = true;
    bool m_loadRunning = false;
    bool m_resumed = false;
};

} // namespace ostrel
