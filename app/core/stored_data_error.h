#pragma once

// The one error for stored or shipped data that cannot be read as what it should be: a
// value of the wrong type, JSON that does not parse, a time that is not a time. It names the
// key that failed (when one did) and, where the reader knows it, the source: the file, the
// asset or the preferences key the data came from. Callers catch this, never std::exception.

#include <stdexcept>
#include <string>

namespace ostrel {

class StoredDataError : public std::runtime_error {
public:
    // `message` says what is wrong; `key` names the field ("" when the whole text failed).
    StoredDataError(std::string key, std::string message, std::string source = {});

    const std::string &key() const { return m_key; }
    const std::string &source() const { return m_source; }
    const std::string &message() const { return m_message; }

    // Names where the data came from, for readers that learn it only when the error passes
    // them (keeps a source named earlier). Rethrow the same object after it: `throw;`.
    void setSource(const std::string &source);

    const char *what() const noexcept override { return m_text.c_str(); }

private:
    void compose();

    std::string m_key;
    std::string m_message;
    std::string m_source;
    std::string m_text;
};

// JSON text that does not parse.
class JsonSyntaxError : public StoredDataError {
public:
    JsonSyntaxError(std::string message, std::string source = {});
};

} // namespace ostrel
