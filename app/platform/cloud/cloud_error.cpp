/*
 * Stores the code and the message; the exception's text falls back to the code.
 */
#include "app/platform/cloud/cloud_error.h"

namespace ostrel {

CloudError::CloudError(QString code, QString message)
    : std::runtime_error((message.isEmpty() ? code : message).toStdString())
    , m_code(std::move(code))
    , m_message(std::move(message))
{
}

} // namespace ostrel
