/*
 * Formatting commands applied to a NoteTextController's selection.
 */
#include "app/widgets/note/note_commands.h"

#include "app/models/note_spans.h"
#include "app/models/note_text_controller.h"

namespace ostrel {

void underlineCommand(NoteTextController &controller)
{
    const TextSelection selection = controller.selection();
    // With a selection that is not collapsed, underlines when rangeIsUnderlined is false for it
    // and removes underline otherwise; with no selection, or a collapsed one, it flips the typing
    // style.
    const bool underline = selection.isValid() && !selection.isCollapsed()
                               ? !rangeIsUnderlined(controller.spans(), selection.start(), selection.end())
                               : !controller.typingStyle().underline;
    controller.applyToSelection({.underline = underline});
}

void colorCommand(NoteTextController &controller, std::optional<qint64> colorValue)
{
    // A value sets the colour; none clears it, matching the sheet's clear choice.
    if (colorValue)
        controller.applyToSelection({.colorValue = colorValue});
    else
        controller.applyToSelection({.clearColor = true});
}

} // namespace ostrel
