#pragma once

// Hands a tapped reminder to Ostrel: over the running app's local socket, or, when no app
// answers there, by starting the app with the payload.

#include <QCoroTask>
#include <QString>

namespace ostrel {

QCoro::Task<> forwardTap(QString payload, QString socketPath, QString appProgram);

} // namespace ostrel
