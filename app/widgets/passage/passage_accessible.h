#pragma once

// What accessibility tools see of a chapter cell: one button named by chapterItem(number),
// whose inner text is not read out apart, marked selected when it is the current chapter.

namespace ostrel {

// Installs the interface once per process; a chapter cell calls it when it is made.
void installPassageAccessibility();

} // namespace ostrel
