#pragma once

// What the cloud is known to hold of one profile's data, step by step: what acknowledged
// pushes wrote, and what the last pull found there. A push sends only the steps whose
// record differs from it, so one highlight writes one document, not the profile.
//
// It belongs to one profile key (user and profile). Without one, or after forget(), the next
// push is a full one that starts it again.

#include "app/services/cloud/cloud_snapshot_reader.h"
#include "app/services/cloud/push_steps.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace ostrel {

class PushBaseline {
public:
    bool isFor(const QString &profileKey) const { return m_profileKey == profileKey; }
    // Changes with every start() and forget(): an acknowledgement that arrives after either
    // belongs to a baseline that is gone.
    quint64 generation() const { return m_generation; }

    // Empty, for the full push that starts it under this key.
    void start(QString profileKey);
    // The next push is a full one.
    void forget();

    // Whether the cloud holds what the step made from `source` under `key` would write.
    template <class Source>
    bool holds(const QString &key, const Source &source) const
    {
        const auto it = m_sources.constFind(key);
        if (it == m_sources.cend())
            return false;
        const Source *held = std::get_if<Source>(&*it);
        return held && *held == source;
    }

    // The cloud acknowledged the step's writes.
    void acknowledge(const PushStep &step);

    // What a pull read, against the full list of steps the local data makes now: a step of a
    // pulled collection is held when the cloud already is as its writes would leave it. Steps
    // of the documents a pull never reads (reading position, settings) keep what is known.
    void takePulled(const CloudCollections &pulled, const QList<PushStep> &steps);

private:
    std::optional<QString> m_profileKey;
    quint64 m_generation = 0;
    QHash<QString, PushSource> m_sources; // by step key
};

} // namespace ostrel
