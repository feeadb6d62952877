/*
 * Builds a bookmark row from a round badge, a column of reference, preview and date labels, and an
 * arrow. present() fills the reference and date at once and asks the session for the verse preview
 * without waiting. Each present increments m_request. The preview coroutine compares that number
 * when the answer arrives, so a recycled tile shows only the preview of the bookmark it currently
 * holds.
 */
#include "app/screens/bookmarks/bookmark_tile.h"

#include "app/core/async.h"
#include "app/l10n/dotted_date.h"
#include "app/screens/bookmarks/bookmarks_session.h"
#include "app/services/bible/bible_service.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widget_tree/alive.h"
#include "app/widgets/clamped_label.h"
#include "app/widgets/kit/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace ostrel {

namespace {

constexpr qint64 kMutedColor = 0xFF7D8797; // icons: text takes the theme's faint text colour
constexpr int kBadgeSize = 40;
constexpr int kBadgeIcon = 20;
constexpr int kArrowSize = 16;

// The round badge with the bookmark.
class Badge : public QWidget {
public:
    explicit Badge(QWidget *parent) : QWidget(parent) { setFixedSize(kBadgeSize, kBadgeSize); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(argbColor(BookmarkTile::kBadgeColor));
        painter.drawEllipse(rect());
        // The icon is centred in the badge: (40 - 20) / 2 = 10 pixels from each edge.
        const int edge = (kBadgeSize - kBadgeIcon) / 2;
        materialIcon(QStringLiteral("bookmark"), QColor(Qt::white))
            .paint(&painter, QRect(edge, edge, kBadgeIcon, kBadgeIcon));
    }
};

} // namespace

BookmarkTile::BookmarkTile(BookmarksSession *session, QWidget *parent) : QWidget(parent), m_session(session)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(16);
    // The badge is top-aligned so it stays beside the reference when the preview adds lines.
    row->addWidget(new Badge(this), 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    m_reference = new QLabel(this);
    m_reference->setObjectName(QStringLiteral("bookmark-reference"));
    m_reference->setTextFormat(Qt::PlainText);
    followTextStyle(m_reference, [](const ThemeData &theme) { return makeTextStyle(16, 400, theme.colors.onSurface); });
    column->addWidget(m_reference);
    // The preview is clamped to 2 lines and stays hidden until loadPreview has text for it.
    m_preview = new ClampedLabel(2, this);
    followTextStyle(m_preview, [](const ThemeData &theme) {
        return makeTextStyle(14, 400, theme.colors.onSurfaceVariant);
    });
    m_preview->hide();
    column->addWidget(m_preview);
    m_date = new QLabel(this);
    m_date->setObjectName(QStringLiteral("bookmark-date"));
    m_date->setTextFormat(Qt::PlainText);
    followTextStyle(m_date, [](const ThemeData &theme) { return makeTextStyle(12, 400, theme.colors.faintText); });
    column->addWidget(m_date);
    row->addLayout(column, 1);

    QLabel *arrow = makeIconLabel(QStringLiteral("arrow_forward_ios"), kArrowSize, this);
    QPalette palette = arrow->palette();
    palette.setColor(QPalette::WindowText, argbColor(kMutedColor));
    arrow->setPalette(palette);
    row->addWidget(arrow, 0, Qt::AlignVCenter);
}

void BookmarkTile::present(const Bookmark &bookmark)
{
    m_reference->setText(m_session->bible()->formatReference(bookmark.reference));
    m_date->setText(dottedDate(bookmark.createdAt));
    m_preview->setObjectName(QStringLiteral("bookmark-preview-") + bookmark.id);
    // Clearing and hiding first keeps the previous bookmark's preview from showing under the new
    // reference while the new one loads.
    m_preview->setText(QString());
    m_preview->hide();
    // Each call gets its own request number. Presenting bookmark A and then B gives the numbers 1
    // and 2, so A's late answer, tagged 1, is dropped.
    fireAndForget(loadPreview(++m_request, bookmark.reference), QStringLiteral("Bookmarks: "));
}

QCoro::Task<> BookmarkTile::loadPreview(quint64 request, VerseReference reference)
{
    auto asked = guarded(this, m_session->preview(std::move(reference)));
    const std::optional<std::optional<QString>> text = co_await asked;
    // Gone, or showing another bookmark (or asked again) by now.
    if (!text || request != m_request)
        co_return;
    // An empty inner value means the verse has no preview: the label is cleared and stays hidden.
    // Otherwise the text shows.
    m_preview->setText(text->value_or(QString()));
    m_preview->setVisible(text->has_value());
}

} // namespace ostrel
