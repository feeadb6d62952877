#pragma once

// Failures of the cloud clients. Every failure carries a client code in the cloud's own
// lower-case wording ("email-already-in-use", "not-found", "unavailable") and a message,
// which may be empty; the text of the exception is the message, or the code without one.

#include <QString>

#include <stdexcept>

namespace ostrel {

class CloudError : public std::runtime_error {
public:
    CloudError(QString code, QString message);

    const QString &code() const { return m_code; }
    const QString &message() const { return m_message; }

private:
    QString m_code;
    QString m_message;
};

// A failure of the authentication service or of its client.
class AuthError : public CloudError {
public:
    using CloudError::CloudError;
};

// A failure of the document database or of its client.
class CloudStoreError : public CloudError {
public:
    using CloudError::CloudError;
};

} // namespace ostrel
