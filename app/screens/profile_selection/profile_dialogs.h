#pragma once

// The chooser's rename and delete dialogs. Each calls the profile service and closes after
// the call has finished, if it is still shown. A blank new name does nothing: the rename
// dialog stays open.
// Keys: "profile-rename-field", "profile-rename-cancel", "profile-rename-save";
// "profile-delete-cancel", "profile-delete-confirm".

#include "app/models/user_profile.h"

class QWidget;

namespace ostrel {

class ModalOverlay;
class ProfileService;

ModalOverlay *openRenameDialog(QWidget *context, ProfileService *profiles, const UserProfile &profile);
ModalOverlay *openDeleteDialog(QWidget *context, ProfileService *profiles, const UserProfile &profile);

} // namespace ostrel
