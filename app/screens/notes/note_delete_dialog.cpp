/*
 * Asks, as an overlay dialog, whether a note should be deleted, and resolves to the answer once
 * the dialog closes.
 */
#include "app/screens/notes/note_delete_dialog.h"

#include "app/l10n/app_copy_scope.h"
#include "app/theme/text_style.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/kit/alert_dialog.h"
#include "app/widgets/kit/overlay_host.h"

#include <QPushButton>

namespace ostrel {

QCoro::Task<bool> confirmNoteDelete(QWidget *from, QString body)
{
    OverlayHost *host = OverlayHost::of(from);
    const AppCopy copy = AppCopyScope::of(from);
    auto *dialog = new AlertDialog(copy.deleteNote(), body);
    dialog->addAnswer(copy.cancel(), QStringLiteral("note-delete-cancel"), false);
    QPushButton *remove = dialog->addAnswer(copy.deleteLabel(), QStringLiteral("note-delete-confirm"), true);
    // Only the confirm button takes the theme's error colour, read from the widget's theme at the
    // moment the dialog opens.
    remove->setStyleSheet(QStringLiteral("color: %1;").arg(argbColor(themeOf(from).colors.error).name()));
    auto answer = host->showDialog<bool>(dialog);
    const std::optional<bool> chosen = co_await answer;
    // When the host gives back no value, the answer counts as false and the note stays.
    co_return chosen.value_or(false);
}

} // namespace ostrel
