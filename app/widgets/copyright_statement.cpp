#include "app/widgets/copyright_statement.h"

#include "app/core/build_settings.h"
#include "app/platform/url_launcher.h"
#include "app/theme/app_theme.h"
#include "app/theme/focus_ring.h"
#include "app/theme/text_scale_scope.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/brand_logo.h"
#include "app/widgets/kit/kit_button.h"
#include "app/widgets/kit/overlay_host.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace ostrel {

namespace {

constexpr double kLogoSize = 48;
constexpr double kNoticeLineHeight = 1.45;
constexpr int kNoticeParagraphGap = 8;

// The notice as rich text whose lines are the style's size x 1.45 high. Qt's rich text takes
// a line height in pixels as a minimum, which for this font is the height itself.
QString noticeHtml(const QString &text, double lineHeightPixels)
{
    QString html;
    // Splitting keeps empty segments, so a blank line in the notice becomes an empty paragraph
    // rather than vanishing.
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        // Every paragraph except the last gets an 8-pixel bottom margin; for "a\nb" the margins
        // are 8 then 0, so no gap trails the notice.
        const int gap = i + 1 < paragraphs.size() ? kNoticeParagraphGap : 0;
        // The text is HTML-escaped because the label renders rich text. The line height is written
        // with two decimals; a style size of 14 at scale 1 gives 14 x 1.45 = 20.30px.
        html += QStringLiteral("<p style=\"margin: 0px 0px %1px 0px; line-height: %2px\">%3</p>")
                    .arg(gap)
                    .arg(lineHeightPixels, 0, 'f', 2)
                    .arg(paragraphs[i].toHtmlEscaped());
    }
    return html;
}

// Selectable notice text: the user can select and copy it; no cursor shows.
class NoticeText : public QLabel {
public:
    // m_plain keeps the unformatted text, which serves as the accessible name and is rebuilt into
    // HTML on each lay call.
    NoticeText(QString text, QWidget *parent) : QLabel(parent), m_plain(std::move(text))
    {
        setWordWrap(true);
        setTextFormat(Qt::RichText);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        setCursor(Qt::IBeamCursor);
        setAccessibleName(m_plain);
        followTextStyle(this, [](const ThemeData &theme) { return theme.text.bodyMedium; });
        // lay runs once now with the current scale and again on every text-scale change, because
        // the pixel line height depends on the scale.
        TextScaleScope::depend(this, [this](const TextScale &scale) { lay(scale.factor); });
        lay(textScaleOf(this));
    }

private:
    // The line height is style size x 1.45 x scale, so it has to be recomputed whenever the scale
    // changes.
    void lay(double scale) { setText(noticeHtml(m_plain, themeOf(this).text.bodyMedium.size * kNoticeLineHeight * scale)); }

    QString m_plain;
};

// The publisher's mail address as a link: weight 600, underlined, in the primary colour,
// with 6 above and below. Click, Space or Return opens a new mail.
class ContactLink : public KitButton {
public:
    // The same vertical padding is used by sizeHint and paintEvent, so the painted text fills
    // exactly the hinted height.
    static constexpr int kPadding = 6;

    ContactLink(const QString &address, QWidget *parent) : KitButton(parent)
    {
        setObjectName(QStringLiteral("copyright-contact-email"));
        setText(address);
        setAccessibleName(address);
        setToolTip(QStringLiteral("mailto:") + address);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // With a Maximum horizontal policy, the link grows no wider than its text, so clicks to
        // the right of the address miss it.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        // The font depends on both the theme and the text scale, so either change restyles; the
        // first call below sets the initial font.
        ThemeScope::depend(this, [this](const ThemeData &) { restyle(); });
        TextScaleScope::depend(this, [this](const TextScale &) { restyle(); });
        restyle();
        connect(this, &QAbstractButton::clicked, this, [this] { openMail(); });
    }

    // The width is the text advance plus 4, for the 2-pixel side insets in paintEvent. The height
    // is the font height plus 2 x 6; a font 20 high gives 32.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 4, metrics.height() + 2 * kPadding};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(argbColor(themeOf(this).colors.primary));
        // The rectangle is inset 2 on each side and by the padding vertically, mirroring the
        // sizeHint arithmetic.
        painter.drawText(rect().adjusted(2, kPadding, -2, -kPadding), Qt::AlignLeft | Qt::AlignVCenter, text());
        // The focus ring is drawn only while the link has focus, 2 pixels in from the top and
        // bottom edges.
        if (hasFocus())
            drawFocusRing(&painter, QRectF(rect()).adjusted(0, 2, 0, -2), 4, focusRingColor(themeOf(this)));
    }

private:
    void restyle()
    {
        // The font is body-medium at weight 600 for the current text scale; the underline is added
        // afterwards on the resulting font.
        QFont font = themeOf(this).text.bodyMedium.copyWith({}, 600).font(textScaleOf(this));
        font.setUnderline(true);
        setFont(font);
        // sizeHint is computed from the font, so the layout must be told the hint changed.
        updateGeometry();
        update();
    }

    void openMail()
    {
        QUrl url;
        url.setScheme(QStringLiteral("mailto"));
        url.setPath(text());
        // When the launcher reports failure, the snackbar spells out the address so the user can
        // still write to it.
        if (!UrlLauncher::instance().open(url))
            OverlayHost::of(this)->showSnackBar(QStringLiteral("No mail program could be opened. Write to ") + text());
    }
};

// Plain text format shows markup characters literally, and word wrap lets long lines break within
// the column.
QLabel *styledLabel(const QString &text, const char *style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    setTextStyleRole(label, style);
    return label;
}

} // namespace

// The '\n' splits the notice into two paragraphs, which noticeHtml turns into two <p> elements.
QString CopyrightStatement::norvanNotice()
{
    return QStringLiteral(
        u"Энэ програмын үндсэн эх бичвэр нь World English Bible (Дэлхийн англи Библи) юм. Энэ орчуулга нь нийтийн "
        u"өмч бөгөөд зохиогчийн эрхээр хамгаалагдаагүй.\n"
        u"Үүнийг хэн ч хуулж, хэвлэж, түгээж болно. \"World English Bible\" нь eBible.org-ийн барааны тэмдэг юм. "
        u"Эх бичвэрийг хэвлэгдсэн хэлбэрээр нь, зүүлт тайлбар болон дууллын гарчгийн хамт хадгалсан.");
}

QString CopyrightStatement::englishNotice()
{
    return QStringLiteral(
        "The World English Bible is in the public domain. It is not copyrighted.\n"
        "Public domain: anyone may copy, publish and share it. \"World English Bible\" is a trademark of eBible.org. "
        "The text is kept as published, with its footnotes and psalm titles.");
}

// The key becomes the notice label's object name, so the selectable text can be found by that
// name.
QWidget *CopyrightStatement::block(const QString &title, const QString &text, const QString &key, QWidget *parent)
{
    auto *block = new QWidget(parent);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *heading = new QLabel(title, block);
    heading->setTextFormat(Qt::PlainText);
    followTextStyle(heading, [](const ThemeData &theme) { return theme.text.bodyMedium.copyWith({}, 600); });
    column->addWidget(heading);
    column->addSpacing(8);
    auto *notice = new NoticeText(text, block);
    notice->setObjectName(key);
    column->addWidget(notice);
    return block;
}

// The build's address is trimmed, so an address made only of whitespace becomes empty and no mail
// link is added.
CopyrightStatement::CopyrightStatement(QWidget *parent)
    : CopyrightStatement(QString::fromUtf8(build::contactEmail).trimmed(), parent)
{
}

CopyrightStatement::CopyrightStatement(QString contactEmail, QWidget *parent)
    : QWidget(parent), m_contactEmail(std::move(contactEmail))
{
    setObjectName(QStringLiteral("copyright-statement"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Top alignment keeps the content packed at the top when the widget is given more height than
    // it needs.
    column->setAlignment(Qt::AlignTop);

    auto *header = new QHBoxLayout;
    header->setSpacing(14);
    // The 48-pixel logo is centred vertically against the two name lines beside it.
    header->addWidget(new BrandLogo(kLogoSize, this), 0, Qt::AlignVCenter);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(styledLabel(QStringLiteral("Ostrel"), TextStyleRole::titleMedium, this));
    names->addWidget(styledLabel(QStringLiteral(u"Ostrel 2015 · Halvren"), TextStyleRole::bodySmall, this));
    // Stretch 1 gives the name column all the width the logo does not use.
    header->addLayout(names, 1);
    column->addLayout(header);

    column->addSpacing(24);
    column->addWidget(block(QStringLiteral("Norvan"), norvanNotice(), QStringLiteral("copyright-norvan-notice"), this));
    column->addSpacing(20);
    column->addWidget(block(QStringLiteral("English"), englishNotice(), QStringLiteral("copyright-english-notice"), this));
    column->addSpacing(24);

    column->addWidget(styledLabel(QStringLiteral(u"Contact · Холбоо барих"), TextStyleRole::titleMedium, this));
    column->addSpacing(8);
    column->addWidget(styledLabel(QStringLiteral(u"Bible text and copyright questions: Halvren\n"
                                                 u"Библийн эх бичвэр, зохиогчийн эрхийн асуудлаар: Халврен"),
                                  TextStyleRole::bodyMedium, this));
    column->addSpacing(4);
    // Never an empty "mailto:": without an address there is no link.
    if (!m_contactEmail.isEmpty())
        column->addWidget(new ContactLink(m_contactEmail, this), 0, Qt::AlignLeft);
    column->addSpacing(28);

    column->addWidget(styledLabel(QStringLiteral("English Bibles"), TextStyleRole::titleMedium, this));
    const char *const englishBibles[] = {
        "Berean Standard Bible (BSB). Public domain.",
        "World English Bible (WEB). Public domain.",
        "King James Version (KJV). Public domain in most countries. In the United Kingdom, the Crown's letters "
        "patent applies.",
        "In the United Kingdom the King James Version text is under Crown copyright, protected by royal letters "
        "patent (Crown patent).",
    };
    // Each status line is preceded by an 8 gap, including the first one under the heading.
    for (const char *line : englishBibles) {
        column->addSpacing(8);
        column->addWidget(styledLabel(QString::fromUtf8(line), TextStyleRole::bodyMedium, this));
    }
}

} // namespace ostrel
