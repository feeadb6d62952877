/*
 * Tests the mapping between UiLanguage values and their codes, which languages the settings offer,
 * how each language's name reads in each UI language, and tokenSaysAdmin, which grants admin from
 * a token's email, its verified flag and the configured admin address.
 */
#include "app/l10n/languages.h"

#include <gtest/gtest.h>

using namespace ostrel;

TEST(UiLanguage, NamesMatchExactly)
{
    EXPECT_EQ(uiLanguageFromName("en"), UiLanguage::en);
    EXPECT_EQ(uiLanguageFromName("nw"), UiLanguage::nw);
    EXPECT_EQ(uiLanguageFromName("ko"), UiLanguage::ko);
    // Matching is exact: capitals, a leading space, an empty name and codes of other languages all
    // give nullopt.
    for (const char *name : {"NW", "", " nw", "mn", "kr"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(uiLanguageFromName(name), std::nullopt);
    }
    // uiLanguageCode and uiLanguageFromName must undo each other for all three values.
    for (UiLanguage language : {UiLanguage::en, UiLanguage::nw, UiLanguage::ko})
        EXPECT_EQ(uiLanguageFromName(uiLanguageCode(language)), language);
    // Pins ko's numeric value at 2, so changing the enumerators' order or values fails here.
    EXPECT_EQ(int(UiLanguage::ko), 2);
}

TEST(Languages, OfferedLanguagesAndTheirNames)
{
    // Korean is offered only when settingsLanguages gets true.
    EXPECT_EQ(settingsLanguages(false), (QList<UiLanguage>{UiLanguage::en, UiLanguage::nw}));
    EXPECT_EQ(settingsLanguages(true), (QList<UiLanguage>{UiLanguage::en, UiLanguage::nw, UiLanguage::ko}));

    struct Case {
        UiLanguage language, ui;
        QString expected;
    };
    // English and Norvan keep one name in every UI language; only Korean's name follows the UI
    // language.
    const Case cases[] = {
        {UiLanguage::en, UiLanguage::en, "English"}, {UiLanguage::en, UiLanguage::nw, "English"},
        {UiLanguage::en, UiLanguage::ko, "English"}, {UiLanguage::nw, UiLanguage::en, "Norvan"},
        {UiLanguage::nw, UiLanguage::nw, "Norvan"},  {UiLanguage::nw, UiLanguage::ko, "Norvan"},
        {UiLanguage::ko, UiLanguage::en, "Korean"},  {UiLanguage::ko, UiLanguage::nw, "Солонгос"},
        {UiLanguage::ko, UiLanguage::ko, "한국어"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(languageName(c.language, c.ui), c.expected);
    }
}


TEST(Languages, TokenSaysAdminOnlyForTheVerifiedAdministratorAddress)
{
    const QString admin = "admin@example.org";
    struct Case {
        const char *name;
        std::optional<QString> email;
        bool verified;
        QString adminSetting;
        bool expected;
    };
    // The address is trimmed and compared without case, against a setting also compared without
    // case, and counts only when verified; an empty setting grants nothing, even to an empty or
    // blank address.
    const Case cases[] = {
        {"exact", QString("admin@example.org"), true, admin, true},
        {"mixed case with spaces", QString("  Admin@Example.ORG \t"), true, admin, true},
        {"setting in mixed case", QString("admin@example.org"), true, "Admin@Example.org", true},
        {"unverified", QString("admin@example.org"), false, admin, false},
        {"absent address", std::nullopt, true, admin, false},
        {"other address", QString("someone@example.org"), true, admin, false},
        {"empty setting, empty address", QString(""), true, "", false},
        {"empty setting, blank address", QString("  "), true, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tokenSaysAdmin(c.email, c.verified, c.adminSetting), c.expected);
    }
}
