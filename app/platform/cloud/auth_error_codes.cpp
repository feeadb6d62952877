/*
 * Turns the authentication service's error text into the client's short error code. The part
 * before the first " : " is trimmed and looked up in a fixed table, where several server names can
 * share one code. An invalid API key is recognised before the lookup, and any name not in the
 * table becomes "internal-error".
 */
#include "app/platform/cloud/auth_error_codes.h"

#include <QHash>

namespace ostrel {

QString authCodeOfServerText(const QString &serverText)
{
    // A function-local static, so the table is built once, on the first call.
    static const QHash<QString, QString> codes{
        {QStringLiteral("EMAIL_EXISTS"), QStringLiteral("email-already-in-use")},
        {QStringLiteral("CREDENTIAL_TOO_OLD_LOGIN_AGAIN"), QStringLiteral("requires-recent-login")},
        {QStringLiteral("INVALID_LOGIN_CREDENTIALS"), QStringLiteral("invalid-credential")},
        {QStringLiteral("INVALID_IDP_RESPONSE"), QStringLiteral("invalid-credential")},
        {QStringLiteral("INVALID_PASSWORD"), QStringLiteral("wrong-password")},
        {QStringLiteral("EMAIL_NOT_FOUND"), QStringLiteral("user-not-found")},
        {QStringLiteral("USER_NOT_FOUND"), QStringLiteral("user-not-found")},
        {QStringLiteral("USER_DISABLED"), QStringLiteral("user-disabled")},
        {QStringLiteral("INVALID_EMAIL"), QStringLiteral("invalid-email")},
        {QStringLiteral("MISSING_EMAIL"), QStringLiteral("missing-email")},
        {QStringLiteral("MISSING_PASSWORD"), QStringLiteral("missing-password")},
        {QStringLiteral("WEAK_PASSWORD"), QStringLiteral("weak-password")},
        {QStringLiteral("OPERATION_NOT_ALLOWED"), QStringLiteral("operation-not-allowed")},
        {QStringLiteral("PASSWORD_LOGIN_DISABLED"), QStringLiteral("operation-not-allowed")},
        {QStringLiteral("ADMIN_ONLY_OPERATION"), QStringLiteral("admin-restricted-operation")},
        {QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER"), QStringLiteral("too-many-requests")},
        {QStringLiteral("RESET_PASSWORD_EXCEED_LIMIT"), QStringLiteral("too-many-requests")},
        {QStringLiteral("QUOTA_EXCEEDED"), QStringLiteral("quota-exceeded")},
        {QStringLiteral("TOKEN_EXPIRED"), QStringLiteral("user-token-expired")},
        {QStringLiteral("INVALID_ID_TOKEN"), QStringLiteral("invalid-user-token")},
        {QStringLiteral("INVALID_REFRESH_TOKEN"), QStringLiteral("invalid-user-token")},
        {QStringLiteral("USER_MISMATCH"), QStringLiteral("user-mismatch")},
        {QStringLiteral("CREDENTIAL_MISMATCH"), QStringLiteral("custom-token-mismatch")},
        {QStringLiteral("FEDERATED_USER_ID_ALREADY_LINKED"), QStringLiteral("credential-already-in-use")},
        {QStringLiteral("EXPIRED_OOB_CODE"), QStringLiteral("expired-action-code")},
        {QStringLiteral("INVALID_OOB_CODE"), QStringLiteral("invalid-action-code")},
        {QStringLiteral("INVALID_RECIPIENT_EMAIL"), QStringLiteral("invalid-recipient-email")},
        {QStringLiteral("INVALID_SENDER"), QStringLiteral("invalid-sender")},
        {QStringLiteral("INVALID_MESSAGE_PAYLOAD"), QStringLiteral("invalid-message-payload")},
        {QStringLiteral("MISSING_REFRESH_TOKEN"), QStringLiteral("internal-error")},
        {QStringLiteral("INVALID_GRANT_TYPE"), QStringLiteral("internal-error")},
    };
    // The service puts details after " : "; an invalid key comes as a sentence.
    const QString name = serverText.section(QStringLiteral(" : "), 0, 0).trimmed();
    // Checked before the table because that message comes as a sentence, and it would otherwise
    // fall through to "internal-error".
    if (name.startsWith(QStringLiteral("API key not valid")) || name == u"API_KEY_INVALID")
        return QStringLiteral("invalid-api-key");
    // For "WEAK_PASSWORD : details" the name is "WEAK_PASSWORD" and the code is "weak-password".
    // Text without " : " is looked up whole, and empty text gives "internal-error".
    return codes.value(name, QStringLiteral("internal-error"));
}

} // namespace ostrel
