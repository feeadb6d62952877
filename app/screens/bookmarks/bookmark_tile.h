#pragma once

// One bookmark in the bookmarks list, three lines high: a blue badge with a white bookmark, the
// verse's reference, under it a preview of the verse in the current translation (at most two
// lines, none until it has loaded) and the date it was bookmarked, and an arrow. It shows what
// it is given; the list reuses it for other bookmarks, and a preview that arrives for the
// bookmark it showed before is dropped.
//
// Keys inside: "bookmark-reference", "bookmark-preview-" + id, "bookmark-date".

#include "app/models/bookmark.h"

#include <QCoroTask>
#include <QWidget>

class QLabel;

namespace ostrel {

class BookmarksSession;
class ClampedLabel;

class BookmarkTile : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kBadgeColor = 0xFF1F6FB2;

    explicit BookmarkTile(BookmarksSession *session, QWidget *parent = nullptr);

    // Shows the bookmark and asks for its preview.
    void present(const Bookmark &bookmark);

    ClampedLabel *preview() const { return m_preview; }

private:
    QCoro::Task<> loadPreview(quint64 request, VerseReference reference);

    BookmarksSession *m_session;
    QLabel *m_reference;
    ClampedLabel *m_preview;
    QLabel *m_date;
    quint64 m_request = 0;
};

} // namespace ostrel
