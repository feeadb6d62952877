#pragma once

// Whether changes reached the disk: the outcome of one save, and the state a screen shows.
// A change whose save failed stays in memory and goes to disk with the next save that
// succeeds, since every save writes all that memory holds.

#include <QString>

namespace ostrel {

struct SaveResult {
    QString error; // why the change could not be saved; empty when it was saved
    bool saved() const { return error.isEmpty(); }
};

struct SaveState {
    enum class Status { saved, saving, failed };
    Status status = Status::saved;
    QString error; // why the last save failed, while failed

    bool operator==(const SaveState &) const = default;
};

} // namespace ostrel
