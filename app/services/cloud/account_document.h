#pragma once

// The account document users/{uid}, written on every push and link.

#include "app/platform/cloud/cloud_user.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace ostrel {

class CloudStore;

// Sets displayName, email (null for an anonymous user) and updatedAt (server time); with a
// profile id, also adds it to linkedLocalProfiles. A missing document is created with a
// plain set that also carries createdAt and platform. Each write waits for the server at
// most 8 seconds (WaitingForNetwork).
QCoro::Task<> writeAccountDocument(CloudStore &store, CloudUser user, QString displayName,
                                   std::optional<QString> linkProfileId);

} // namespace ostrel
