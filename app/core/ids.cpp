/*
 * Makes new ids from Qt's random UUIDs, written without braces.
 */
#include "app/core/ids.h"

#include <QUuid>

namespace ostrel {

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace ostrel
