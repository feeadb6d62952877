/*
 * Draws an encouraging book by weight and tells how many chapters to draw from it.
 */
#include "app/services/reminders/encouraging_books.h"

#include <numeric>

namespace ostrel {

namespace {
constexpr int kWeightSum = std::accumulate(kEncouragingBooks.begin(), kEncouragingBooks.end(), 0,
                                           [](int sum, const EncouragingBook &b) { return sum + b.weight; });
static_assert(kWeightSum == 102);
} // namespace

QString pickEncouragingBook(RandomSource &random)
{
    // Walks the cumulative weights: a draw of 60 leaves 10 after psa and -20 after pro, giving
    // pro.
    int r = random.below(kWeightSum);
    for (const EncouragingBook &book : kEncouragingBooks) {
        r -= book.weight;
        if (r < 0)
            return QString::fromUtf16(book.bookId);
    }
    // Reached only for a draw not below the weight sum.
    return QString::fromUtf16(kEncouragingBooks.front().bookId);
}

int encouragingChapterCount(const QString &bookId)
{
    for (const EncouragingBook &book : kEncouragingBooks) {
        if (bookId == QStringView(book.bookId))
            return book.chapters;
    }
    return 1;
}

} // namespace ostrel
