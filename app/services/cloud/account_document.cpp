/*
 * Writes the users/{uid} account document. It reads the document first and updates it in place
 * when it exists. It creates it with a set carrying createdAt and platform when it is absent, or
 * when the update finds it gone. Each commit waits for the server's acknowledgement through
 * awaitServerAck.
 */
#include "app/services/cloud/account_document.h"

#include "app/core/build_settings.h"
#include "app/platform/cloud/cloud_error.h"
#include "app/platform/cloud/cloud_store.h"
#include "app/services/cloud/user_cloud_layout.h"
#include "app/services/cloud/waiting_for_network.h"

namespace ostrel {

namespace {

QCoro::Task<> commitOne(CloudStore &store, CloudWriteBatch batch)
{
    auto commit = store.commit(std::move(batch));
    co_await awaitServerAck(std::move(commit));
}

// The fields are taken by value, so adding createdAt and platform leaves the caller's map
// unchanged for its other writes.
CloudWriteBatch creation(const QString &path, CloudValue::Map fields)
{
    fields.insert(QStringLiteral("createdAt"), CloudValue::serverTimestamp());
    fields.insert(QStringLiteral("platform"), QString::fromUtf8(build::platformName));
    CloudWriteBatch batch;
    batch.set(path, std::move(fields));
    return batch;
}

} // namespace

QCoro::Task<> writeAccountDocument(CloudStore &store, CloudUser user, QString displayName,
                                   std::optional<QString> linkProfileId)
{
    const QString path = UserCloudLayout(user.uid).account();
    // The e-mail is written as null for an anonymous user or one without an address.
    CloudValue::Map fields{
        {QStringLiteral("displayName"), displayName},
        {QStringLiteral("email"), !user.isAnonymous && user.email ? CloudValue(*user.email) : CloudValue()},
        {QStringLiteral("updatedAt"), CloudValue::serverTimestamp()},
    };
    if (linkProfileId)
        fields.insert(QStringLiteral("linkedLocalProfiles"), CloudValue::arrayUnion({*linkProfileId}));

    const std::optional<CloudDocument> existing = co_await readDocumentWithinLimit(store, path);
    if (!existing) {
        CloudWriteBatch create = creation(path, fields);
        co_await commitOne(store, std::move(create));
        co_return;
    }
    CloudWriteBatch update;
    // An update, unlike the set used for creation, leaves fields not named here, such as
    // createdAt, as they are.
    update.update(path, fields);
    bool missing = false;
    try {
        co_await commitOne(store, std::move(update));
    } catch (const CloudStoreError &e) {
        // Only a not-found answer leads to creating; any other store error propagates.
        if (e.code() != u"not-found")
            throw;
        missing = true; // deleted since it was read
    }
    // The document was deleted between the read and the update, so it is created with the same
    // fields.
    if (missing) {
        CloudWriteBatch create = creation(path, fields);
        co_await commitOne(store, std::move(create));
    }
}

} // namespace ostrel
