#pragma once

// A verse picked for a daily-verse reminder, and its payload: the text a reminder carries so
// that a tap can open the reader at the verse.

#include <QString>

#include <optional>

namespace ostrel {

struct DailyVerse {
    QString translation; // normalised when picked; as written when read from a payload
    QString bookId;      // lower case, "psa"
    QString bookName;    // display name in the verse's translation
    qint64 chapter = 0;
    QString number;      // the label as the text has it; a bridge stays "16-17"
    QString text;

    // "translation|bookId|chapter|number" (reminder_payload.h).
    QString payload() const;

    // The verse a payload names, with the book id as its name and no text; none unless the
    // payload has exactly four parts and the third is a whole number (reminder_payload.h).
    static std::optional<DailyVerse> fromPayload(const QString &payload);

    bool operator==(const DailyVerse &) const = default;
};

} // namespace ostrel
