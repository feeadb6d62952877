#pragma once

// The question before a note is deleted: the title "Delete note", the given body and two
// buttons, "Cancel" ("note-delete-cancel") and a red "Delete" ("note-delete-confirm").
// True only for Delete; Cancel, Esc and a tap beside the dialog answer false.

#include <QCoroTask>
#include <QString>

class QWidget;

namespace ostrel {

// Opens the dialog on the window of `from`; `from` is not touched after the wait.
QCoro::Task<bool> confirmNoteDelete(QWidget *from, QString body);

} // namespace ostrel
