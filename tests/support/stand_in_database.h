#pragma once

// A document database in memory behind a StandInServer: it answers the REST requests of the
// app's store client (read a document, list a collection, commit writes with field masks,
// transforms and the exists precondition) as the cloud's database does, so what one client
// writes another reads back through the whole REST path.
//
//   StandInDatabase database;
//   RestCloudStore store(database.options(), std::make_shared<CloudHttp>(), &auth);

#include "app/platform/cloud/cloud_options.h"
#include "app/platform/cloud/cloud_value.h"
#include "tests/support/stand_in_server.h"

#include <QMap>
#include <QStringList>

#include <optional>

namespace ostrel::test {

class StandInDatabase {
public:
    explicit StandInDatabase(QString projectId = QStringLiteral("demo"));

    // Options that point a store client at this database.
    CloudOptions options() const;
    StandInServer &server() { return m_server; }

    std::optional<CloudValue::Map> document(const QString &path) const;
    QStringList documentPaths() const { return m_documents.keys(); }

private:
    StandInReply handle(const StandInRequest &request);
    StandInReply commit(const StandInRequest &request);
    Json documentJson(const QString &path, const CloudValue::Map &fields) const;

    QString m_projectId;
    StandInServer m_server;
    QMap<QString, CloudValue::Map> m_documents; // by path, so a collection lists in id order
};

} // namespace ostrel::test
