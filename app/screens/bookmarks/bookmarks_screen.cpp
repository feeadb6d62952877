/*
 * Puts bookmarks and highlights on two tabs, each a virtual list that swaps with an empty state
 * when the session has nothing to show. The session's signals drive the rebuilds. bookmarksChanged
 * turns bookmarks into rows keyed by id. highlightsChanged flattens the colour groups, and the
 * underlines of expanded groups, into rows, with m_highlightEntries mapping each row index back to
 * a group and an item. Rows are made per kind and bound to indexes again as the lists need them,
 * so each row carries its bookmark id. Deleting a bookmark collapses its row first; the removal
 * happens when the collapse ends, when the row is rebound, or when the screen is destroyed.
 */
#include "app/screens/bookmarks/bookmarks_screen.h"

#include "app/core/async.h"
#include "app/l10n/app_copy_scope.h"
#include "app/screens/bookmarks/bookmark_tile.h"
#include "app/screens/bookmarks/bookmarks_session.h"
#include "app/screens/bookmarks/highlight_group_header.h"
#include "app/screens/bookmarks/highlight_row.h"
#include "app/screens/reader/open_reader.h"
#include "app/screens/screen_services.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/widgets/content_width.h"
#include "app/widgets/empty_state.h"
#include "app/widgets/kit/page_app_bar.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/kit/swipe_to_delete_row.h"
#include "app/widgets/kit/tab_bar.h"
#include "app/widgets/kit/tab_pages.h"
#include "app/widgets/kit/virtual_list.h"
#include "app/widgets/tab_page_frame.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace ostrel {

namespace {

// This dynamic property names the bookmark a recycled row currently shows, and bookmarkIdOf reads
// it back.
constexpr char kBookmarkIdProperty[] = "bookmarkId";
constexpr int kListPadding = 8;
// These row kinds go to the highlights list's create callback, because headers and verse rows need
// different widgets.
enum HighlightKind { groupRow = 0, verseRow = 1 };

QString bookmarkIdOf(const QWidget *row)
{
    return row->property(kBookmarkIdProperty).toString();
}

// The list goes in first and the empty state second. The screen switches between them by which one
// it makes current.
QStackedWidget *pageOf(VirtualList *list, EmptyState *empty)
{
    auto *page = new QStackedWidget;
    page->addWidget(list);
    page->addWidget(empty);
    return page;
}

} // namespace

BookmarksScreen::BookmarksScreen(const ScreenServices &services, QWidget *parent)
    : QWidget(parent), m_services(services), m_profiles(services.profiles), m_bible(services.bible)
{
    setObjectName(QStringLiteral("bookmarks-screen"));
    // The screen is the session's Qt parent and owns it. The row delegates below reach the session
    // through m_session.
    m_session = new BookmarksSession(services.profiles, m_bible, this);

    const TabPageFrame frame = makeTabPageFrame(this);
    QVBoxLayout *column = frame.column;
    m_bar = frame.bar;
    m_tabs = new TabBar;
    // The tab labels start empty; retranslate fills them from the current copy.
    m_tabs->addTab(QStringLiteral("bookmarks-tab"), QString());
    m_tabs->addTab(QStringLiteral("highlights-tab"), QString());
    m_bar->setBottom(m_tabs);

    VirtualList::Delegate bookmarks;
    bookmarks.create = [this](int) { return makeBookmarkRow(); };
    bookmarks.bind = [this](QWidget *row, int index) { bindBookmarkRow(row, index); };
    m_bookmarks = new VirtualList(bookmarks);
    m_bookmarks->setObjectName(QStringLiteral("bookmarks-list"));
    m_bookmarks->setPadding(kListPadding, kListPadding);
    m_bookmarksEmpty = new EmptyState(QStringLiteral("bookmark_border"));
    m_bookmarksEmpty->setObjectName(QStringLiteral("bookmarks-empty"));

    VirtualList::Delegate highlights;
    highlights.create = [this](int kind) { return makeHighlightRow(kind); };
    highlights.bind = [this](QWidget *row, int index) { bindHighlightRow(row, index); };
    m_highlights = new VirtualList(highlights);
    m_highlights->setObjectName(QStringLiteral("highlights-list"));
    m_highlights->setPadding(kListPadding, kListPadding);
    m_highlightsEmpty = new EmptyState(QStringLiteral("format_underlined"));
    m_highlightsEmpty->setObjectName(QStringLiteral("highlights-empty"));

    m_pages = new TabPages(m_tabs);
    m_bookmarksPage = pageOf(m_bookmarks, m_bookmarksEmpty);
    m_highlightsPage = pageOf(m_highlights, m_highlightsEmpty);
    m_pages->addPage(m_bookmarksPage);
    m_pages->addPage(m_highlightsPage);
    column->addWidget(new ContentWidth(m_pages), 1);

    connect(m_session, &BookmarksSession::bookmarksChanged, this, &BookmarksScreen::bookmarksChanged);
    connect(m_session, &BookmarksSession::highlightsChanged, this, &BookmarksScreen::highlightsChanged);
    connect(m_session, &BookmarksSession::textChanged, this, &BookmarksScreen::textChanged);
    // On a copy change the labels are set again, and the rows on screen are bound again so their
    // texts are rebuilt.
    AppCopyScope::depend(this, [this](const AppCopy &) {
        retranslate();
        textChanged();
    });
    retranslate();
    // The first fill passes no changed ids, since no rows exist yet to refresh.
    bookmarksChanged({});
    highlightsChanged();
}

BookmarksScreen::~BookmarksScreen()
{
    // A row that was closing its gap still goes.
    const QSet<QString> pending = std::exchange(m_removing, {});
    for (const QString &id : pending)
        removeBookmark(id);
}

SwipeToDeleteRow *BookmarksScreen::bookmarkRow(const QString &bookmarkId) const
{
    return qobject_cast<SwipeToDeleteRow *>(m_bookmarks->widgetFor(bookmarkId));
}

void BookmarksScreen::retranslate()
{
    const AppCopy copy = AppCopyScope::of(this);
    m_bar->setTitle(copy.bookmarksTitle());
    m_tabs->setTabText(0, copy.bookmarks());
    m_tabs->setTabText(1, copy.highlights());
    m_bookmarksEmpty->setTexts(copy.noBookmarks(), copy.bookmarkEmptyBody());
    m_highlightsEmpty->setTexts(copy.noHighlights(), copy.highlightEmptyBody());
}

// ---- bookmarks

QWidget *BookmarksScreen::makeBookmarkRow()
{
    auto *row = new SwipeToDeleteRow(new BookmarkTile(m_session));
    connect(row, &SwipeToDeleteRow::activated, this, [this, row] {
        // A tap on a row that is swiped open or collapsing doesn't open the reader.
        if (row->isSwiped() || row->isCollapsing())
            return;
        // The bookmark is looked up by the row's current id when the tap happens, and the reader
        // opens at its verse. An id the session no longer knows does nothing.
        if (const std::optional<Bookmark> bookmark = m_session->bookmark(bookmarkIdOf(row)))
            openReader(bookmark->reference, true);
    });
    // No question: the row closes its gap and the bookmark goes.
    connect(row, &SwipeToDeleteRow::swiped, this, [this, row] {
        // The id is marked pending and removed only when collapsed fires, so the row first closes
        // its gap in the list.
        m_removing.insert(bookmarkIdOf(row));
        row->collapse();
    });
    connect(row, &SwipeToDeleteRow::deleteRequested, this, [this, row] {
        m_removing.insert(bookmarkIdOf(row));
        row->collapse();
    });
    connect(row, &SwipeToDeleteRow::collapsed, this, [this, row] {
        // QSet::remove returns true only for a pending id, so a collapse that no swipe or delete
        // request started removes nothing.
        if (m_removing.remove(bookmarkIdOf(row)))
            removeBookmark(bookmarkIdOf(row));
    });
    return row;
}

void BookmarksScreen::bindBookmarkRow(QWidget *widget, int index)
{
    auto *row = static_cast<SwipeToDeleteRow *>(widget);
    const Bookmark &bookmark = m_session->bookmarks()[index];
    // When a recycled row moves to another bookmark, a removal still pending for its old id runs
    // now, because that row's collapsed signal can no longer name it. The row's swipe state is
    // then reset.
    if (bookmarkIdOf(row) != bookmark.id) {
        const QString before = bookmarkIdOf(row);
        if (m_removing.remove(before))
            removeBookmark(before);
        row->reset();
        row->setProperty(kBookmarkIdProperty, bookmark.id);
        row->setObjectName(QStringLiteral("bookmark-tile-") + bookmark.id);
    }
    // present runs on every bind, even for the same id, so a changed translation or date shows.
    static_cast<BookmarkTile *>(row->content())->present(bookmark);
    row->setAccessibleName(m_bible->formatReference(bookmark.reference));
}

void BookmarksScreen::bookmarksChanged(const QSet<QString> &changed)
{
    const QList<Bookmark> &bookmarks = m_session->bookmarks();
    QList<VirtualList::Row> rows;
    rows.reserve(bookmarks.size());
    for (const Bookmark &bookmark : bookmarks)
        rows.append({bookmark.id, 0});
    // Rows that stay are rebound only when their id is in changed. The empty state replaces the
    // list when there are no bookmarks.
    m_bookmarks->setRows(std::move(rows), changed);
    m_bookmarksPage->setCurrentWidget(bookmarks.isEmpty() ? static_cast<QWidget *>(m_bookmarksEmpty) : m_bookmarks);
}

void BookmarksScreen::removeBookmark(const QString &bookmarkId)
{
    // Without a profile service nothing is removed. Otherwise the removal runs without being
    // awaited.
    if (m_profiles)
        fireAndForget(m_profiles->removeBookmark(bookmarkId), QStringLiteral("Bookmarks: "));
}

// ---- highlights

void BookmarksScreen::setExpanded(HighlightColor color, bool expanded)
{
    // Expanded colours are kept as ints. Either change rebuilds every highlight row.
    if (expanded)
        m_expanded.insert(int(color));
    else
        m_expanded.remove(int(color));
    highlightsChanged();
}

QWidget *BookmarksScreen::makeHighlightRow(int kind)
{
    if (kind == groupRow) {
        auto *header = new HighlightGroupHeader;
        connect(header, &TappableRow::activated, this,
                [this, header] { setExpanded(header->color(), !header->isExpanded()); });
        return header;
    }
    auto *row = new HighlightRow;
    // The row finds its underline through its object name, which bindHighlightRow sets to the same
    // "highlight-" key as the list row, because a recycled row's index changes. An unknown or
    // out-of-range index yields nothing.
    const auto underlineOf = [this, row]() -> std::optional<Underline> {
        const int index = m_highlights->indexOf(row->objectName());
        if (index < 0 || index >= m_highlightEntries.size())
            return std::nullopt;
        const HighlightEntry entry = m_highlightEntries[index];
        return m_session->groups()[entry.group].underlines[entry.item];
    };
    connect(row, &TappableRow::activated, this, [this, underlineOf] {
        if (const std::optional<Underline> underline = underlineOf())
            openReader(underline->reference, false);
    });
    connect(row, &HighlightRow::removeClicked, this, [this, underlineOf] {
        const std::optional<Underline> underline = underlineOf();
        // Removing an underline needs both a resolved row and a profile service, and it is not
        // awaited.
        if (underline && m_profiles)
            fireAndForget(m_profiles->removeUnderline(underline->reference), QStringLiteral("Highlights: "));
    });
    return row;
}

void BookmarksScreen::bindHighlightRow(QWidget *widget, int index)
{
    const HighlightEntry entry = m_highlightEntries[index];
    const HighlightGroup &group = m_session->groups()[entry.group];
    const AppCopy copy = AppCopyScope::of(this);
    // An item of -1 marks a group header. Its label is the colour's name and the count, for
    // example "name (3)" for three underlines.
    if (entry.item < 0) {
        auto *header = static_cast<HighlightGroupHeader *>(widget);
        const QString name = copy.highlightName(highlightColorName(group.color));
        header->setObjectName(QStringLiteral("highlight-group-") + highlightColorName(group.color));
        header->present(group.color, QStringLiteral("%1 (%2)").arg(name).arg(group.underlines.size()),
                        isExpanded(group.color));
        return;
    }
    auto *row = static_cast<HighlightRow *>(widget);
    const Underline &underline = group.underlines[entry.item];
    row->setObjectName(QStringLiteral("highlight-") + underline.id);
    row->present(m_bible->formatReference(underline.reference), copy.clearColor());
}

void BookmarksScreen::highlightsChanged()
{
    const QList<HighlightGroup> &groups = m_session->groups();
    m_highlightEntries.clear();
    QList<VirtualList::Row> rows;
    for (int g = 0; g < groups.size(); ++g) {
        // Each row gets an entry at the same index: (g, -1) for the header and (g, i) for its i-th
        // underline, while collapsed groups add only their header. Two groups of 3 and 2 with only
        // the second expanded give 1 + 1 + 2 = 4 rows and entries.
        m_highlightEntries.append({g, -1});
        rows.append({QStringLiteral("highlight-group-") + highlightColorName(groups[g].color), groupRow});
        if (!isExpanded(groups[g].color))
            continue;
        for (int i = 0; i < groups[g].underlines.size(); ++i) {
            m_highlightEntries.append({g, i});
            rows.append({QStringLiteral("highlight-") + groups[g].underlines[i].id, verseRow});
        }
    }
    // Counts and references may change with any change: every row made is shown again.
    QSet<QString> all;
    for (const VirtualList::Row &row : rows)
        all.insert(row.key);
    m_highlights->setRows(std::move(rows), all);
    m_highlightsPage->setCurrentWidget(groups.isEmpty() ? static_cast<QWidget *>(m_highlightsEmpty) : m_highlights);
}

// ---- both

void BookmarksScreen::textChanged()
{
    // Only bookmark rows that currently have a widget are rebound; the highlight rows are rebuilt
    // in full.
    QSet<QString> shown;
    for (const VirtualList::Row &row : m_bookmarks->rows()) {
        if (m_bookmarks->widgetFor(row.key))
            shown.insert(row.key);
    }
    m_bookmarks->rebind(shown);
    highlightsChanged();
}

void BookmarksScreen::openReader(const VerseReference &reference, bool atVerse)
{
    PageStack *stack = PageStack::of(this);
    // Without a page stack above the screen, nothing opens.
    if (!stack)
        return;
    ReaderRequest request;
    request.bookId = reference.bookId;
    request.chapter = reference.chapter;
    // Only bookmarks pass a verse to focus; highlights open the chapter from the top.
    if (atVerse)
        request.focusVerse = reference.verse;
    ostrel::openReader(*stack, m_services, std::move(request), ReaderOpening::push);
}

} // namespace ostrel
