#pragma once

// Creates the usage ping's documents through the database's REST interface: one POST of
// typed fields, without sign-in, over the cloud clients' HTTP path (HTTPS only, a time
// limit on the request).

#include "app/platform/cloud/cloud_options.h"
#include "app/platform/cloud/cloud_value.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

namespace ostrel {

class CloudHttp;

class UsageClient {
public:
    explicit UsageClient(CloudOptions options, std::shared_ptr<CloudHttp> http = {});
    ~UsageClient();

    // POSTs the document `documentId` with the fields in their order to the collection;
    // gives the HTTP status of the answer. Throws CloudError when the database is not
    // configured or no answer came (no network, refused address, time limit).
    QCoro::Task<int> createDocument(QString collection, QString documentId, QList<QPair<QString, CloudValue>> fields);

private:
    CloudOptions m_options;
    std::shared_ptr<CloudHttp> m_http;
};

} // namespace ostrel
