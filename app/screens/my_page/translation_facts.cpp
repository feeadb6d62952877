/*
 * Builds and fills My page's about and licence sections from a BibleIndex. The constructor lays
 * out the fixed widgets once: the about heading, the Bible row, four count rows, a divider, the
 * licence heading, the card and the offline line. setIndex rewrites all their texts in the given
 * languages on each call. Through fillCard it also discards the card's content and builds it anew,
 * because which lines the card holds depends on the index. Without an index, the count rows and
 * the card are hidden. Text styles take their colours from the theme.
 */
#include "app/screens/my_page/translation_facts.h"

#include "app/l10n/app_copy.h"
#include "app/l10n/my_page_copy.h"
#include "app/screens/my_page/link_button.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/kit/list_row.h"
#include "app/widgets/wrapped_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ostrel {

namespace {

// A licence of this type switches the card's two links to the source text and the publisher
// labels.
const QString kPublicDomain = QStringLiteral("Public Domain");
// A version with this value gets the crown-patent note key and an extra localised crown-patent
// line.
const QString kKjvVersion = QStringLiteral("KJV");

// 12-pixel text in the muted colour of the theme (a fixed grey would fade on the dark surface).
QLabel *smallMuted(const QString &key, const QString &text, QWidget *parent)
{
    QLabel *label = makeWrappedLabel(key, parent);
    label->setText(text);
    // The colour comes from the theme passed to the callback, not from a fixed value.
    followTextStyle(label, [](const ThemeData &theme) {
        return theme.text.bodySmall.copyWith(12, {}, theme.colors.onSurfaceVariant);
    });
    return label;
}

} // namespace

QLabel *makeSectionHeading(const QString &key, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(key);
    // Plain text, so a name from the copy is never read as markup; the margins are 16 at the
    // sides, 8 above and 4 below.
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(16, 8, 16, 4);
    followTextStyle(label, [](const ThemeData &theme) {
        return theme.text.titleMedium.copyWith({}, {}, theme.colors.onSurfaceVariant);
    });
    return label;
}

TranslationFacts::TranslationFacts(QWidget *parent)
    : QWidget(parent),
      m_aboutHeading(makeSectionHeading(QStringLiteral("about-heading"), this)),
      m_bible(new ListRow(QStringLiteral("about-bible"), QStringLiteral("book"), QString(), QString(), this)),
      m_licenseHeading(makeSectionHeading(QStringLiteral("license-heading"), this)),
      m_card(new QFrame(this)),
      m_cardColumn(new QVBoxLayout(m_card)),
      m_offline(makeWrappedLabel(QStringLiteral("offline-line"), this, Qt::AlignHCenter))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_aboutHeading);
    // The Bible row only shows facts and takes no interaction.
    m_bible->setInteractive(false);
    column->addWidget(m_bible);
    // The four count rows go into m_stats in this order, which setIndex relies on when it fills
    // them from its own list of four.
    for (const char *key : {"about-books", "about-chapters", "about-verses", "about-footnotes"}) {
        auto *row = new ListRow(QString::fromLatin1(key), QString(), QString(), QString(), this);
        row->setInteractive(false);
        column->addWidget(row);
        m_stats << row;
    }
    column->addSpacing(16);
    // The licence section follows the about section's divider in the page.
    auto *divider = new QFrame(this);
    setThemeRole(divider, ThemeRole::hDivider);
    column->addWidget(divider);
    column->addSpacing(16);
    column->addWidget(m_licenseHeading);
    m_card->setObjectName(QStringLiteral("license-card"));
    setThemeRole(m_card, ThemeRole::card);
    m_cardColumn->setContentsMargins(16, 16, 16, 12);
    m_cardColumn->setSpacing(8);
    // The card gets its own layout so that its side margins of 16 apply to it alone, not to the
    // headings or the divider.
    auto *cardBox = new QVBoxLayout;
    cardBox->setContentsMargins(16, 4, 16, 12);
    cardBox->addWidget(m_card);
    column->addLayout(cardBox);
    m_offline->setContentsMargins(16, 0, 16, 8);
    followTextStyle(m_offline,
                    [](const ThemeData &theme) { return theme.text.bodySmall.copyWith(12, {}, theme.colors.faintText); });
    column->addWidget(m_offline);
}

void TranslationFacts::setIndex(const std::optional<BibleIndex> &index, const AppCopy &copy, const MyPageCopy &own)
{
    // All texts are set on every call, so the same call also redraws the section after a language
    // change.
    m_aboutHeading->setText(copy.bibleInfo());
    // Without an index, the generic Bible title and an empty subtitle are shown.
    m_bible->setTitle(index ? index->name : copy.bible());
    m_bible->setSubtitle(index ? index->version : QString());
    if (index) {
        const BibleStats &stats = index->stats;
        // The order matches m_stats: books, chapters, verses, footnotes. The counts are narrowed
        // to int for the copy's count texts.
        const QList<std::pair<QString, QString>> rows{
            {copy.books(int(stats.bookCount)), copy.bookCountLabel()},
            {copy.chapterCount(int(stats.chapterCount)), copy.chapterCountLabel()},
            {copy.verses(int(stats.verseCount)), copy.verseCountLabel()},
            {copy.footnotes(int(stats.footnoteCount)), copy.footnoteCountLabel()},
        };
        // m_stats and rows both hold four entries, so each index i is valid in both.
        for (int i = 0; i < m_stats.size(); ++i) {
            m_stats[i]->setTitle(rows[i].first);
            m_stats[i]->setSubtitle(rows[i].second);
        }
    }
    // With no index, the rows are hidden and keep their old texts.
    for (ListRow *row : std::as_const(m_stats))
        row->setVisible(index.has_value());
    m_licenseHeading->setText(copy.licenseHeading());
    fillCard(index, copy, own);
    m_offline->setText(copy.offlineLine());
}

void TranslationFacts::fillCard(const std::optional<BibleIndex> &index, const AppCopy &copy, const MyPageCopy &own)
{
    // Another translation or language: the card's parts are made anew.
    while (QLayoutItem *item = m_cardColumn->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide(); // out of sight and out of Tab's way until it goes
            // The key is cleared so that a lookup by name finds only the new widget while the old
            // one waits for deleteLater.
            widget->setObjectName(QString());
            widget->deleteLater();
        }
        // Deleting the layout item does not delete its widget; that is why the widget got
        // deleteLater above.
        delete item;
    }
    // With no index, the card stays empty and hidden.
    m_card->setVisible(index.has_value());
    if (!index)
        return;
    if (!index->copyright.isEmpty()) {
        QLabel *copyright = makeWrappedLabel(QStringLiteral("license-copyright"), m_card);
        copyright->setText(index->copyright);
        followTextStyle(copyright, [](const ThemeData &theme) { return theme.text.bodyMedium.copyWith({}, 500); });
        m_cardColumn->addWidget(copyright);
    }
    const LicenseInfo &license = index->license;
    const bool kjv = index->version == kKjvVersion;

    auto *typeRow = new QWidget(m_card);
    typeRow->setObjectName(QStringLiteral("license-type"));
    auto *typeLayout = new QHBoxLayout(typeRow);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    typeLayout->setSpacing(6);
    typeLayout->addWidget(makeIconLabel(QStringLiteral("verified"), 16, typeRow), 0, Qt::AlignVCenter);
    QLabel *type = makeWrappedLabel(QStringLiteral("license-type-text"), typeRow);
    type->setText(copy.licenseType(license.type));
    typeLayout->addWidget(type, 1);
    m_cardColumn->addWidget(typeRow);

    // For the King James Version, the note keeps the licence's text but takes the key
    // "kjv-crown-patent", and the localised crown-patent line follows it.
    m_cardColumn->addWidget(
        smallMuted(kjv ? QStringLiteral("kjv-crown-patent") : QStringLiteral("license-note"), license.note, m_card));
    if (kjv)
        m_cardColumn->addWidget(smallMuted(QStringLiteral("kjv-crown-patent-local"), copy.kjvCrownPatent(), m_card));
    // The range line depends only on validTo; validFrom is passed as it is, even when empty.
    if (!license.validTo.isEmpty()) {
        m_cardColumn->addWidget(smallMuted(QStringLiteral("license-valid"),
                                           copy.validRange(license.validFrom, license.validTo), m_card));
    }
    // Example: for the type "Public Domain", the source label is own.sourceText(), and the
    // publisher label is the index name, or own.publisher() when the name is empty. For any other
    // type, the source label is the type itself and the publisher label is own.halvren().
    const bool publicDomain = license.type == kPublicDomain;
    const QString sourceLabel = publicDomain ? own.sourceText() : license.type;
    const QString publisherLabel =
        publicDomain ? (index->name.isEmpty() ? own.publisher() : index->name) : own.halvren();
    // Left alignment keeps the link buttons at their own width instead of stretching them across
    // the card.
    m_cardColumn->addWidget(makeLinkButton(QStringLiteral("license-link"), sourceLabel, license.url, m_card), 0,
                            Qt::AlignLeft);
    m_cardColumn->addWidget(
        makeLinkButton(QStringLiteral("license-publisher"), publisherLabel, license.publisherUrl, m_card), 0,
        Qt::AlignLeft);
}

} // namespace ostrel
