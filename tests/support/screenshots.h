#pragma once

#include <QString>

class QWidget;

namespace ostrel::test {

// Saves what the widget shows as <name>.png in the folder named by OSTREL_SCREENSHOTS.
// Does nothing when the variable is unset. Returns whether a file was written.
bool saveScreenshot(QWidget *widget, const QString &name);

} // namespace ostrel::test
