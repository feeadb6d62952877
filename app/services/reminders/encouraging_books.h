#pragma once

// The books a daily verse is drawn from, each with its weight in the draw and the number of
// chapters a chapter is drawn from.

#include "app/core/random_source.h"

#include <QString>

#include <array>

namespace ostrel {

struct EncouragingBook {
    const char16_t *bookId;
    int weight;
    int chapters;
};

inline constexpr std::array<EncouragingBook, 12> kEncouragingBooks{{
    {u"psa", 50, 150},
    {u"pro", 30, 31},
    {u"isa", 4, 66},
    {u"mat", 4, 28},
    {u"jhn", 4, 21},
    {u"rom", 3, 16},
    {u"php", 2, 4},
    {u"ecc", 1, 12},
    {u"jas", 1, 5},
    {u"1pe", 1, 5},
    {u"1jn", 1, 5},
    {u"1th", 1, 5},
}};

// A book id drawn by weight: 0-49 of 102 give psa, 50-79 pro, ..., 101 gives 1th.
QString pickEncouragingBook(RandomSource &random);
// The number of chapters drawn from for the book; 1 for a book not in the table.
int encouragingChapterCount(const QString &bookId);

} // namespace ostrel
