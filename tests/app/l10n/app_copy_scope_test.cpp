/*
 * Checks how a widget finds its AppCopy. The copy provided on the nearest ancestor wins, and en is
 * used when none is provided or the widget is nullptr. Callbacks registered with depend() run only
 * when a newly provided copy changes the language, as updateShouldNotify decides.
 */
#include "app/l10n/app_copy_scope.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace ostrel;

TEST(AppCopyScope, NearestCopyOrEnglish)
{
    QWidget root;
    auto *inner = new QWidget(&root);
    auto *leaf = new QWidget(inner);
    // No ancestor has a copy yet, so maybeOf returns null while of() falls back to en.
    EXPECT_EQ(AppCopyScope::maybeOf(leaf), nullptr);
    EXPECT_EQ(AppCopyScope::of(leaf).language(), UiLanguage::en);
    EXPECT_EQ(AppCopyScope::of(nullptr).language(), UiLanguage::en);

    AppCopyScope::provide(&root, AppCopy(UiLanguage::nw));
    EXPECT_EQ(AppCopyScope::of(leaf).language(), UiLanguage::nw);
    EXPECT_EQ(AppCopy::of(leaf).menu(), AppCopy(UiLanguage::nw).menu());
    // inner sits between root and leaf, so its ko copy hides root's copy for leaf but not for root
    // itself.
    AppCopyScope::provide(inner, AppCopy(UiLanguage::ko));
    EXPECT_EQ(AppCopy::of(leaf).language(), UiLanguage::ko);
    EXPECT_EQ(AppCopy::of(&root).language(), UiLanguage::nw);
}

TEST(AppCopyScope, DependantsHearOnlyLanguageChanges)
{
    QWidget root;
    auto *leaf = new QWidget(&root);
    AppCopyScope::provide(&root, AppCopy(UiLanguage::en));
    std::vector<UiLanguage> heard;
    ASSERT_NE(AppCopyScope::depend(leaf, [&heard](const AppCopy &copy) { heard.push_back(copy.language()); }),
              nullptr);

    AppCopyScope::provide(&root, AppCopy(UiLanguage::en)); // a new copy, the same language
    EXPECT_TRUE(heard.empty());
    AppCopyScope::provide(&root, AppCopy(UiLanguage::nw));
    AppCopyScope::provide(&root, AppCopy(UiLanguage::nw));
    AppCopyScope::provide(&root, AppCopy(UiLanguage::en));
    // Of the four provides after registering, only nw replacing en and en replacing nw change the
    // language, so two calls are heard.
    EXPECT_EQ(heard, (std::vector<UiLanguage>{UiLanguage::nw, UiLanguage::en}));
    EXPECT_EQ(AppCopyScope::of(leaf).language(), UiLanguage::en);

    // Only the language is compared; two separately built copies in the same language count as
    // equal.
    EXPECT_FALSE(AppCopyScope::updateShouldNotify(AppCopy(UiLanguage::ko), AppCopy(UiLanguage::ko)));
    EXPECT_TRUE(AppCopyScope::updateShouldNotify(AppCopy(UiLanguage::ko), AppCopy(UiLanguage::en)));
}
