#pragma once

// What accessibility tools see of a chapter column: one child per heading and verse row (the
// row's text as its name, its key as its object's name), and in each row the number cell as
// a button that taps the verse.

namespace ostrel {

// Installs the interfaces once per process; the column calls it when it is made.
void installChapterTextAccessibility();

} // namespace ostrel
