/*
 * Builds a note card once and refills it for each note through present, so the notes list can
 * reuse one card for another note. The card is a themed frame inside fixed outer margins. It holds
 * a title and date row, a preview of at most two lines, a wrapping row of verse tags and a line
 * for more verses. present sets every text and hides each part that has nothing to show. The
 * preview's style is rebuilt only when the italic flag changes.
 */
#include "app/screens/notes/note_card.h"

#include "app/screens/notes/note_card_text.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/clamped_label.h"
#include "app/widgets/elided_label.h"
#include "app/widgets/kit/wrap_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace ostrel {

namespace {

// Pixel sizes: padding inside the card, gap between parts and between tags, gap between tag rows,
// and the tags' corner radius.
constexpr int kPadding = 16;
constexpr int kGap = 8;
constexpr int kVerseRowGap = 4;
constexpr int kTagRadius = 4;

// A linked verse's label: small text on the theme's primary container colour.
class VerseTag : public QLabel {
public:
    explicit VerseTag(QWidget *parent) : QLabel(parent)
    {
        setObjectName(QStringLiteral("note-verse"));
        setTextFormat(Qt::PlainText);
        setContentsMargins(8, 4, 8, 4);
        followTextStyle(this, [](const ThemeData &theme) {
            return makeTextStyle(11, 400, theme.colors.onPrimaryContainer);
        });
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            // The painter is scoped so that it ends before QLabel paints the text; only one
            // painter may be active on a widget at a time.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(argbColor(themeOf(this).colors.primaryContainer));
            // rect() covers the label's margins too, so the rounded background extends 8 past the
            // text at the sides and 4 above and below.
            painter.drawRoundedRect(rect(), kTagRadius, kTagRadius);
        }
        QLabel::paintEvent(event);
    }
};

} // namespace

NoteCard::NoteCard(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(kMargins);
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("note-card"));
    setThemeRole(card, ThemeRole::card);
    outer->addWidget(card);

    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    // Zero spacing, because each later part carries its gap as its own top margin; a hidden part
    // then leaves no gap behind.
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setSpacing(kGap);
    m_title = new ElidedLabel(QString(), card);
    m_title->setObjectName(QStringLiteral("note-title"));
    followTextStyle(m_title, [](const ThemeData &theme) { return makeTextStyle(16, 600, theme.colors.onSurface); });
    m_date = new QLabel(card);
    m_date->setObjectName(QStringLiteral("note-date"));
    m_date->setTextFormat(Qt::PlainText);
    followTextStyle(m_date, [](const ThemeData &theme) { return makeTextStyle(12, 400, theme.colors.faintText); });
    // The title takes the stretch, so it is elided before the date is squeezed.
    top->addWidget(m_title, 1);
    top->addWidget(m_date, 0, Qt::AlignVCenter);
    column->addLayout(top);

    m_preview = new ClampedLabel(2, card);
    m_preview->setObjectName(QStringLiteral("note-preview"));
    m_preview->setContentsMargins(0, kGap, 0, 0);
    stylePreview();
    column->addWidget(m_preview);

    m_verses = new QWidget(card);
    m_verses->setContentsMargins(0, kGap, 0, 0);
    auto *tags = new WrapLayout(kGap, kVerseRowGap, m_verses);
    tags->setContentsMargins(0, 0, 0, 0);
    // All tags are made up front; present only changes their texts and visibility.
    for (int i = 0; i < kCardVerseLabels; ++i) {
        auto *tag = new VerseTag(m_verses);
        tags->addWidget(tag);
        m_verseLabels.append(tag);
    }
    column->addWidget(m_verses);

    m_more = new QLabel(card);
    m_more->setObjectName(QStringLiteral("note-more-verses"));
    m_more->setTextFormat(Qt::PlainText);
    m_more->setContentsMargins(0, kVerseRowGap, 0, 0);
    followTextStyle(m_more, [](const ThemeData &theme) { return makeTextStyle(11, 400, theme.colors.faintText); });
    column->addWidget(m_more);
}

void NoteCard::stylePreview()
{
    // The flag is copied into the lambda, so the style is fixed at this call; present calls
    // stylePreview again when the flag changes.
    const bool italic = m_italicPreview;
    followTextStyle(m_preview, [italic](const ThemeData &theme) {
        // The theme's muted text colour: readable on a dark card as well.
        TextStyle style = makeTextStyle(14, 400, theme.colors.onSurfaceVariant);
        style.italic = italic;
        return style;
    });
}

void NoteCard::present(const NoteCardText &text)
{
    m_title->setText(text.title);
    m_date->setText(text.date);

    // Only a change of the handwriting flag rebuilds the preview's style.
    if (text.handwritingPreview != m_italicPreview) {
        m_italicPreview = text.handwritingPreview;
        stylePreview();
    }
    m_preview->setText(text.preview);
    // An empty preview hides the label, and its top gap goes with it.
    m_preview->setVisible(!text.preview.isEmpty());

    // Example: with two verses, tags 0 and 1 show the verses and every further tag is hidden.
    for (int i = 0; i < m_verseLabels.size(); ++i) {
        const bool shown = i < text.verses.size();
        if (shown)
            m_verseLabels[i]->setText(text.verses[i]);
        m_verseLabels[i]->setVisible(shown);
    }
    // With no verses, the whole tag row hides, so its top margin leaves no gap.
    m_verses->setVisible(!text.verses.isEmpty());
    m_more->setText(text.moreVerses);
    // The more-verses line shows only when its text is not empty.
    m_more->setVisible(!text.moreVerses.isEmpty());
}

} // namespace ostrel
