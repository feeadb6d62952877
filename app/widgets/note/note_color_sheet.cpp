/*
 * Builds the colour sheet's content: one dot per kColors entry and a clear button, all in one
 * wrapping row, each closing the surrounding overlay with a NoteColorChoice.
 */
#include "app/widgets/kit/kit_button.h"
#include "app/widgets/note/note_color_sheet.h"

#include "app/l10n/app_copy_scope.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/kit/modal_overlay.h"
#include "app/widgets/kit/wrap_layout.h"
#include "app/widgets/note/note_color_dot.h"

#include <QPushButton>

namespace ostrel {

NoteColorSheet::NoteColorSheet(std::optional<qint64> selected, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("note-color-sheet"));
    auto *row = new WrapLayout(kSpacing, kSpacing, this);
    row->setContentsMargins(24, 8, 24, 24);
    for (const qint64 color : kColors) {
        // A dot is marked only on an exact value match; with no selected value, none is marked.
        auto *dot = new NoteColorDot(color, selected && *selected == color, this);
        // Each dot captures its own colour by value and closes with it.
        connect(dot, &QAbstractButton::clicked, this, [this, color] { closeOverlay(this, NoteColorChoice{color}); });
        row->addWidget(dot);
    }
    auto *clear = new PushButton(this);
    clear->setObjectName(QStringLiteral("note-color-clear"));
    clear->setIconSize(QSize(18, 18));
    // As tall as a dot's cell, so the button lines up with the dots in the row.
    clear->setMinimumHeight(NoteColorDot::kCell);
    clear->setCursor(Qt::PointingHandCursor);
    // An empty choice stands for clear, which differs from closing without an answer.
    connect(clear, &QPushButton::clicked, this, [this] { closeOverlay(this, NoteColorChoice{}); });
    row->addWidget(clear);
    // A text button: icon and label in the text button colour.
    const auto paintIcon = [clear](const ThemeData &theme) {
        clear->setIcon(materialIcon(QStringLiteral("format_color_reset"), argbColor(theme.textButton.foreground)));
    };
    // paintIcon is registered with ThemeScope and also called once directly, so the icon has its
    // colour from the start; the text is set the same way.
    ThemeScope::depend(this, paintIcon);
    paintIcon(themeOf(this));
    AppCopyScope::depend(this, [clear](const AppCopy &copy) { clear->setText(copy.clearInkColor()); });
    clear->setText(AppCopyScope::of(this).clearInkColor());
}

} // namespace ostrel
