#pragma once

// The bookmarks screen's state: the active profile's bookmarks, newest first (the stored list
// keeps its order), and its highlights grouped by colour in the order the colours first occur,
// each group in stored order. Both follow every change of the profile, and the previews follow
// the current translation, also when it changes after the settings did.

#include "app/models/bookmark.h"
#include "app/models/highlight_color.h"
#include "app/models/underline.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <optional>

namespace ostrel {

class BibleService;
class ProfileService;
struct Chapter;

struct HighlightGroup {
    HighlightColor color = HighlightColor::yellow;
    QList<Underline> underlines;
    bool operator==(const HighlightGroup &) const = default;
};

class BookmarksSession : public QObject {
    Q_OBJECT
public:
    BookmarksSession(ProfileService *profiles, BibleService *bible, QObject *parent = nullptr);

    BibleService *bible() const { return m_bible; }

    const QList<Bookmark> &bookmarks() const { return m_bookmarks; }
    std::optional<Bookmark> bookmark(const QString &id) const;
    const QList<HighlightGroup> &groups() const { return m_groups; }

    static QList<HighlightGroup> groupHighlights(const QList<Underline> &underlines);
    // The verse's text in the chapter when a verse's number text equals the reference's verse
    // and the text is not empty.
    static std::optional<QString> versePreview(const Chapter &chapter, const QString &verse);

    // The bookmarked verse's text in the current translation; none while it cannot be had (the
    // chapter fails to load, or has no verse of that number).
    QCoro::Task<std::optional<QString>> preview(VerseReference reference);

signals:
    // `changed` holds the ids of bookmarks that are new or differ.
    void bookmarksChanged(const QSet<QString> &changed);
    void highlightsChanged();
    // Another translation is current: previews and references must be made again.
    void textChanged();

private:
    void reloadBookmarks();
    void reloadHighlights();

    QPointer<ProfileService> m_profiles;
    BibleService *m_bible;
    QList<Bookmark> m_bookmarks;
    QHash<QString, qsizetype> m_indexById;
    QList<HighlightGroup> m_groups;
};

} // namespace ostrel
