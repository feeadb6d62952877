#pragma once

// The underline and colour commands of the note format bar, the same for every note host.

#include <QtGlobal>

#include <optional>

namespace ostrel {

class NoteTextController;

// With text selected: underlines all of it, unless all of it is underlined already, then
// removes the underline from all of it. With a caret only: switches underlined typing.
void underlineCommand(NoteTextController &controller);

// A colour value colours the selection and the typing; none (the clear choice) removes the
// colour from both.
void colorCommand(NoteTextController &controller, std::optional<qint64> colorValue);

} // namespace ostrel
