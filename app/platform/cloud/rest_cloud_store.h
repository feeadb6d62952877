#pragma once

// The document database's public REST interface, over CloudHttp. Requests carry the
// signed-in user's ID token; an answer 401 renews the token once and sends again.

#include "app/core/json_types.h"
#include "app/platform/cloud/cloud_options.h"
#include "app/platform/cloud/cloud_store.h"

#include <memory>

namespace ostrel {

class AuthClient;
class CloudHttp;
struct HttpRequest;
struct HttpResponse;

class RestCloudStore final : public CloudStore {
public:
    // A page of a collection read asks for this many documents.
    static constexpr int kPageSize = 300;
    // A collection read stops with an error after this many pages (300,000 documents).
    static constexpr int kMaxPages = 1000;
    // ... or once its answers together pass this size, far more than a profile fills: each
    // answer is capped, but a listing holds all of its pages at once.
    static constexpr qint64 kMaxListingBytes = 256 * 1024 * 1024;

    // `auth` gives the ID tokens and must outlive the store.
    RestCloudStore(CloudOptions options, std::shared_ptr<CloudHttp> http, AuthClient *auth);
    ~RestCloudStore() override;

    QCoro::Task<std::optional<CloudDocument>> getDocument(QString path) override;
    QCoro::Task<QList<CloudDocument>> listDocuments(QString collectionPath, Deadline deadline) override;
    QCoro::Task<> commit(CloudWriteBatch batch) override;

    void setMaxPages(int pages) { m_maxPages = pages; }
    void setMaxListingBytes(qint64 bytes) { m_maxListingBytes = bytes; }

private:
    QString resourceName(const QString &path) const;
    QUrl documentsUrl(const QStringList &segments, const QString &suffix = {}) const;
    // Sends with the user's token; a 401 renews it and sends once more. Throws
    // CloudStoreError when no HTTP answer came.
    QCoro::Task<HttpResponse> sendAuthorized(HttpRequest request, Deadline deadline);
    CloudDocument parseDocument(const PlainJson &doc, const char *what) const;

    CloudOptions m_options;
    std::shared_ptr<CloudHttp> m_http;
    AuthClient *m_auth;
    int m_maxPages = kMaxPages;
    qint64 m_maxListingBytes = kMaxListingBytes;
};

} // namespace ostrel
