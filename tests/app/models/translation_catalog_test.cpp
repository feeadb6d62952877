/*
 * Checks the translation catalogue: which ids are kept and which fall back to "hlv", which chips
 * the reader offers with and without its flag, and the short label and full name for each id. Case
 * counts, so "KJV" is not "kjv" and falls back like any unknown or empty id.
 */
#include "app/models/translation_catalog.h"

#include <gtest/gtest.h>

using namespace ostrel;

TEST(TranslationCatalog, TranslationIdsLabelsAndNames)
{
    const std::pair<const char *, const char *> normalized[] = {
        {"hlv", "hlv"}, {"bsb", "bsb"}, {"web", "web"}, {"kjv", "kjv"},
        {"krv", "hlv"}, {"KJV", "hlv"}, {"", "hlv"},    {"xyz", "hlv"},
    };
    for (const auto &[id, expected] : normalized)
        EXPECT_EQ(normalizeTranslation(id), expected) << id;

    // "krv" normalizes to "hlv" above, yet it is offered as a chip, last, when the flag is true.
    EXPECT_EQ(readerTranslationChips(false), (QStringList{"hlv", "bsb", "web", "kjv"}));
    EXPECT_EQ(readerTranslationChips(true), (QStringList{"hlv", "bsb", "web", "kjv", "krv"}));

    // An id outside the catalogue still gets a label, here its upper-cased form, while "krv" has a
    // label of its own.
    const std::pair<const char *, QString> labels[] = {
        {"hlv", "HLV"}, {"bsb", "BSB"}, {"web", "WEB"}, {"kjv", "KJV"}, {"krv", "개역한글"}, {"niv", "NIV"},
    };
    for (const auto &[id, expected] : labels)
        EXPECT_EQ(chipLabel(id), expected) << id;

    const std::pair<const char *, const char *> names[] = {
        {"bsb", "Berean Standard Bible"}, {"web", "World English Bible"}, {"kjv", "King James Version"},
        {"hlv", "Ostrel (HLV 2015)"},     {"krv", "Ostrel (HLV 2015)"},   {"", "Ostrel (HLV 2015)"},
    };
    for (const auto &[id, expected] : names)
        EXPECT_EQ(translationName(id), expected) << id;
}
