/*
 * Keeps the bookmarks screen's copy of the active profile's bookmarks and highlights, reloading
 * them from the profile service once at construction and again whenever its part flags say they
 * changed. Bookmarks are sorted newest first and indexed by id, so single lookups and change
 * detection are cheap, and each reload reports only the ids that are new or differ. Highlights are
 * regrouped by colour from scratch on each reload. Previews are loaded on demand through the Bible
 * service's chapter loader, and the Bible service's change is forwarded as textChanged.
 */
#include "app/screens/bookmarks/bookmarks_session.h"

#include "app/models/bible_chapter.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"

#include <algorithm>

namespace ostrel {

BookmarksSession::BookmarksSession(ProfileService *profiles, BibleService *bible, QObject *parent)
    : QObject(parent), m_profiles(profiles), m_bible(bible)
{
    // With no profile service nothing drives a reload, and both reloads produce empty lists.
    if (profiles) {
        connect(profiles, &ProfileService::partsChanged, this, [this](ProfileService::Changes parts) {
            // A profile switch reloads both lists even when neither part flag is set, since every
            // bookmark and highlight belonged to the old profile.
            const bool profile = parts.testFlag(ProfileService::Change::profile);
            if (profile || parts.testFlag(ProfileService::Change::bookmarks))
                reloadBookmarks();
            if (profile || parts.testFlag(ProfileService::Change::highlights))
                reloadHighlights();
        });
    }
    // The settings name the new translation before its text has loaded: previews follow the
    // text itself.
    connect(bible, &BibleService::changed, this, &BookmarksSession::textChanged);
    // Filled before any view binds; nothing can be connected to this object's signals yet, so
    // these emits reach no receiver.
    reloadBookmarks();
    reloadHighlights();
}

std::optional<Bookmark> BookmarksSession::bookmark(const QString &id) const
{
    // An unknown id gives nullopt; a known one is looked up through the index built by the last
    // reload.
    const auto it = m_indexById.constFind(id);
    return it == m_indexById.constEnd() ? std::nullopt : std::optional<Bookmark>(m_bookmarks[*it]);
}

QList<HighlightGroup> BookmarksSession::groupHighlights(const QList<Underline> &underlines)
{
    QList<HighlightGroup> groups;
    for (const Underline &underline : underlines) {
        // Linear search, so groups come out in the order their colour first occurs: yellow, green,
        // yellow gives [yellow with two, green with one], each keeping stored order.
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&underline](const HighlightGroup &g) { return g.color == underline.color; });
        if (group == groups.end()) {
            groups.append({underline.color, {}});
            // The new group is always the last one; the iterator is taken again because the append
            // may have invalidated it.
            group = groups.end() - 1;
        }
        group->underlines.append(underline);
    }
    return groups;
}

std::optional<QString> BookmarksSession::versePreview(const Chapter &chapter, const QString &verse)
{
    // The first verse whose number text matches decides: if its text is empty the result is
    // nullopt, even when a later verse has the same number.
    for (const Verse &candidate : chapter.verses) {
        if (candidate.number == verse) {
            const QString text = candidate.plainText();
            return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
        }
    }
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> BookmarksSession::preview(VerseReference reference)
{
    // Nothing of the session is touched after the wait: it may be gone by then.
    BibleService *bible = m_bible;
    try {
        // Held in a local and then awaited; the pointer copied above is used, not the member.
        auto load = bible->loadChapter(reference.bookId, reference.chapter);
        const Chapter chapter = co_await load;
        co_return versePreview(chapter, reference.verse);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

void BookmarksSession::reloadBookmarks()
{
    QList<Bookmark> bookmarks = m_profiles ? m_profiles->bookmarks() : QList<Bookmark>{};
    // stable_sort keeps the stored order among bookmarks with equal creation times.
    std::stable_sort(bookmarks.begin(), bookmarks.end(),
                     [](const Bookmark &a, const Bookmark &b) { return a.createdAt.isAfter(b.createdAt); });
    QSet<QString> changed;
    QHash<QString, qsizetype> indexById;
    indexById.reserve(bookmarks.size());
    for (qsizetype i = 0; i < bookmarks.size(); ++i) {
        indexById.insert(bookmarks[i].id, i);
        // Compared against the previous index; ids that disappeared are not put in `changed`, so
        // removals show only in the new list.
        const auto before = m_indexById.constFind(bookmarks[i].id);
        if (before == m_indexById.constEnd() || !(m_bookmarks[*before] == bookmarks[i]))
            changed.insert(bookmarks[i].id);
    }
    // Swapped in after the loop, because the loop still reads the old list through the old index.
    m_bookmarks = std::move(bookmarks);
    m_indexById = std::move(indexById);
    emit bookmarksChanged(changed);
}

void BookmarksSession::reloadHighlights()
{
    // The signal carries no detail; receivers read groups() again.
    m_groups = groupHighlights(m_profiles ? m_profiles->underlines() : QList<Underline>{});
    emit highlightsChanged();
}

} // namespace ostrel
