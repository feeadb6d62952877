/*
 * Builds the chooser's rename and delete dialogs on AlertDialog, opens each on the context's
 * OverlayHost and returns its overlay. Save and confirm start coroutines that call ProfileService
 * and, once that call has finished, close the dialog only if it still exists, which a QPointer
 * tracks. Cancel is a plain answer that calls nothing.
 */
#include "app/screens/profile_selection/profile_dialogs.h"

#include "app/core/async.h"
#include "app/l10n/app_copy.h"
#include "app/l10n/app_copy_scope.h"
#include "app/screens/profile_selection/profile_selection_session.h"
#include "app/services/profiles/profile_service.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/kit/alert_dialog.h"
#include "app/widgets/kit/overlay_host.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace ostrel {

namespace {

QCoro::Task<> saveRename(QPointer<QWidget> dialog, ProfileService *profiles, UserProfile profile, QString name)
{
    // A blank name gives no renamed profile, so nothing is saved and the dialog stays open.
    const std::optional<UserProfile> changed = ProfileSelectionSession::renamed(profile, name);
    if (!changed)
        co_return;
    auto update = profiles->updateProfile(*changed);
    co_await update;
    // The dialog may have gone while the call ran, through Cancel for instance; the QPointer is
    // then null and nothing is closed.
    if (dialog)
        closeOverlay(dialog.data(), true);
}

QCoro::Task<> confirmDelete(QPointer<QWidget> dialog, ProfileService *profiles, QString id)
{
    auto remove = profiles->deleteProfile(id);
    co_await remove;
    if (dialog)
        closeOverlay(dialog.data(), true);
}

} // namespace

ModalOverlay *openRenameDialog(QWidget *context, ProfileService *profiles, const UserProfile &profile)
{
    const AppCopy copy = AppCopyScope::of(context);
    auto *dialog = new AlertDialog(copy.rename());
    dialog->setObjectName(QStringLiteral("profile-rename-dialog"));
    auto *caption = new QLabel(copy.newName());
    setTextStyleRole(caption, TextStyleRole::bodySmall);
    dialog->addBodyWidget(caption);
    auto *field = new QLineEdit(profile.name);
    field->setObjectName(QStringLiteral("profile-rename-field"));
    field->setAccessibleName(copy.newName());
    caption->setBuddy(field);
    dialog->addBodyWidget(field);

    // The field is read at the moment of saving, while the profile is the copy taken when the
    // dialog opened.
    const auto save = [dialog, field, profiles, profile] {
        fireAndForget(saveRename(dialog, profiles, profile, field->text()), QStringLiteral("Rename failed: "));
    };
    dialog->addAnswer(copy.cancel(), QStringLiteral("profile-rename-cancel"), false);
    dialog->addAction(copy.save(), QStringLiteral("profile-rename-save"), AlertDialog::ActionKind::text, save);
    // Return in the field saves like the button.
    QObject::connect(field, &QLineEdit::returnPressed, dialog, save);

    ModalOverlay *overlay = OverlayHost::of(context)->openDialog(dialog);
    // Focus is set after openDialog, and selectAll lets typing replace the old name at once.
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    return overlay;
}

ModalOverlay *openDeleteDialog(QWidget *context, ProfileService *profiles, const UserProfile &profile)
{
    const AppCopy copy = AppCopyScope::of(context);
    auto *dialog = new AlertDialog(copy.deleteProfileTitle(), copy.deleteProfile(profile.name));
    dialog->setObjectName(QStringLiteral("profile-delete-dialog"));
    dialog->addAnswer(copy.cancel(), QStringLiteral("profile-delete-cancel"), false);
    QPushButton *confirm = dialog->addAction(
        copy.deleteLabel(), QStringLiteral("profile-delete-confirm"), AlertDialog::ActionKind::filled,
        [dialog, profiles, id = profile.id] {
            fireAndForget(confirmDelete(dialog, profiles, id), QStringLiteral("Profile delete failed: "));
        });
    setThemeRole(confirm, ThemeRole::errorButton);
    ModalOverlay *overlay = OverlayHost::of(context)->openDialog(dialog);
    return overlay;
}

} // namespace ostrel
