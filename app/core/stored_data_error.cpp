/*
 * Builds the text what() returns from the message and, once known, the source, composing it again
 * when a source arrives later.
 */
#include "app/core/stored_data_error.h"

namespace ostrel {

StoredDataError::StoredDataError(std::string key, std::string message, std::string source)
    : std::runtime_error(message), m_key(std::move(key)), m_message(std::move(message)), m_source(std::move(source))
{
    compose();
}

void StoredDataError::setSource(const std::string &source)
{
    // The first non-empty source is kept; a later one or an empty one changes nothing.
    if (!m_source.empty() || source.empty())
        return;
    m_source = source;
    compose();
}

void StoredDataError::compose()
{
    m_text = m_source.empty() ? m_message : m_message + " (in " + m_source + ")";
}

JsonSyntaxError::JsonSyntaxError(std::string message, std::string source)
    : StoredDataError({}, "JSON syntax error: " + std::move(message), std::move(source))
{
}

} // namespace ostrel
