#pragma once

// The bookmarks tab's first page ("bookmarks-screen"): the app bar "Bookmarks and highlights"
// with two tabs, Bookmarks and Highlights. Bookmarks lists the profile's bookmarks newest
// first with a preview of each verse; a tap opens the reader at the verse, and a swipe towards
// the start removes the bookmark at once. Highlights lists the coloured verses in groups by
// colour, closed at first; a tap on a verse opens its chapter, its bin removes the verse's
// highlights. Each page has its empty state. Readers open on this page's stack.
//
// Keys: the tabs "bookmarks-tab" and "highlights-tab"; the lists "bookmarks-list" and
// "highlights-list" with the rows "bookmark-tile-" + bookmark id, "highlight-group-" + colour
// name and "highlight-" + highlight id; the empty states "bookmarks-empty" and
// "highlights-empty".

#include "app/models/highlight_color.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>

class QStackedWidget;

namespace ostrel {

class BibleService;
class BookmarksSession;
class EmptyState;
class PageAppBar;
class ProfileService;
class SwipeToDeleteRow;
class TabBar;
class TabPages;
class VirtualList;
struct ScreenServices;
struct VerseReference;

class BookmarksScreen : public QWidget {
    Q_OBJECT
public:
    // Works on `services`, which outlive it, and hands them on to every reader opened here.
    explicit BookmarksScreen(const ScreenServices &services, QWidget *parent = nullptr);
    ~BookmarksScreen() override;

    const ScreenServices &services() const { return m_services; }
    BookmarksSession *session() const { return m_session; }
    TabBar *tabs() const { return m_tabs; }
    VirtualList *bookmarksList() const { return m_bookmarks; }
    VirtualList *highlightsList() const { return m_highlights; }
    SwipeToDeleteRow *bookmarkRow(const QString &bookmarkId) const;

    bool isExpanded(HighlightColor color) const { return m_expanded.contains(int(color)); }
    void setExpanded(HighlightColor color, bool expanded);

private:
    QWidget *makeBookmarkRow();
    void bindBookmarkRow(QWidget *widget, int index);
    QWidget *makeHighlightRow(int kind);
    void bindHighlightRow(QWidget *widget, int index);
    void bookmarksChanged(const QSet<QString> &changed);
    void highlightsChanged();
    void textChanged();
    void retranslate();
    void openReader(const VerseReference &reference, bool atVerse);
    void removeBookmark(const QString &bookmarkId);

    const ScreenServices &m_services;
    QPointer<ProfileService> m_profiles;
    BibleService *m_bible;
    BookmarksSession *m_session;
    PageAppBar *m_bar;
    TabBar *m_tabs;
    TabPages *m_pages;
    QStackedWidget *m_bookmarksPage;
    QStackedWidget *m_highlightsPage;
    VirtualList *m_bookmarks;
    VirtualList *m_highlights;
    EmptyState *m_bookmarksEmpty;
    EmptyState *m_highlightsEmpty;
    QSet<int> m_expanded; // colours of the open groups
    struct HighlightEntry {
        int group = 0;
        int item = -1; // -1: the group's own row
    };
    QList<HighlightEntry> m_highlightEntries;
    QSet<QString> m_removing; // collapsing before their removal
};

} // namespace ostrel
