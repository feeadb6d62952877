/*
 * Builds the body of the footnote sheet: a row with the title and a close button that dismisses
 * the overlay holding the sheet, then the footnote's text as a wrapping label that can be selected
 * with the mouse. Both labels take their text style from the theme through followTextStyle, and
 * the note's colour depends on whether the theme is dark.
 */
#include "app/screens/reader/footnote_sheet.h"

#include "app/l10n/app_copy_scope.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/kit/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace ostrel {

namespace {
// The footnote's text colour on the light theme; the dark theme takes its muted text colour.
constexpr qint64 kLightNoteColor = 0xFF4A5568;
} // namespace

FootnoteSheet::FootnoteSheet(const Footnote &footnote, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("footnote-sheet"));
    const AppCopy copy = AppCopyScope::of(parent);
    // Margins run left, top, right, bottom. Spacing is 0, so the only gaps are the explicit
    // addSpacing calls.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 16, 24);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    auto *title = new QLabel(copy.footnote(), this);
    followTextStyle(
        title, [](const ThemeData &theme) { return theme.text.titleLarge.copyWith({}, {}, theme.colors.onSurface); });
    auto *close = makeIconButton(QStringLiteral("footnote-sheet-close"), QStringLiteral("close"), this);
    close->setToolTip(copy.close());
    connect(close, &QToolButton::clicked, this, [this] { dismissOverlay(this); });
    // Stretch factor 1 gives the title the row's spare width, which pushes the close button to the
    // right end.
    top->addWidget(title, 1);
    top->addWidget(close);
    column->addLayout(top);
    column->addSpacing(16);

    auto *text = new QLabel(this);
    text->setObjectName(QStringLiteral("footnote-text"));
    // Rich text only for the line height; the footnote itself is never read as markup.
    text->setTextFormat(Qt::RichText);
    // Escaping first keeps any markup characters as plain text. Each newline then becomes a line
    // break, since rich text would fold it into a space: "a<b\nc" becomes "a&lt;b<br>c" inside the
    // div.
    text->setText(QStringLiteral("<div style=\"line-height:150%\">") +
                  footnote.text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
                  QStringLiteral("</div>"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setContentsMargins(0, 0, 8, 0);
    followTextStyle(
        text,
        [](const ThemeData &theme) {
            // Size 15, weight 400 and line height 1.5; italic is set on the returned style because
            // makeTextStyle takes no flag for it.
            TextStyle style = makeTextStyle(15, 400,
                                            theme.brightness == Brightness::dark ? theme.colors.onSurfaceVariant
                                                                                 : kLightNoteColor,
                                            1.5);
            style.italic = true;
            return style;
        });
    column->addWidget(text);
}

} // namespace ostrel
