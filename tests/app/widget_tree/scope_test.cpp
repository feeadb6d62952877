/*
 * Checks Scope, which attaches a typed value to a widget so any descendant finds the one held by
 * its nearest ancestor. Dependants registered with depend are called when that nearest value
 * changes, by operator== or a given rule, and keep following the right holder when they or an
 * ancestor are reparented, or when a scope is provided later. Scopes of different types are
 * independent, and lookup walks up the parent chain rather than searching siblings.
 */
#include "app/widget_tree/scope.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace ostrel;

namespace {

// The defaulted operator== is the change test: a provide equal to the held value notifies nobody.
struct Keyboard {
    bool visible = false;
    double inset = 0;
    bool operator==(const Keyboard &) const = default;
};

// Like the menu scope: only one field matters to dependants.
struct Menu {
    std::function<void()> onOpenMenu;
    bool showButton = false;
};

} // namespace

TEST(Scope, NearestAncestorHoldsTheValue)
{
    QWidget root;
    auto *inner = new QWidget(&root);
    auto *leaf = new QWidget(inner);
    EXPECT_EQ(Scope<Keyboard>::maybeOf(leaf), nullptr);
    // of throws std::logic_error where no ancestor holds the type; maybeOf returns null instead.
    EXPECT_THROW(Scope<Keyboard>::of(leaf), std::logic_error);

    Scope<Keyboard>::provide(&root, {true, 10});
    EXPECT_EQ(Scope<Keyboard>::of(leaf).value().inset, 10);
    Scope<Keyboard>::provide(inner, {false, 20});
    EXPECT_EQ(Scope<Keyboard>::of(leaf).value().inset, 20);
    EXPECT_EQ(Scope<Keyboard>::of(&root).value().inset, 10);
    // Scopes of other types are not mixed up.
    EXPECT_EQ(Scope<int>::maybeOf(leaf), nullptr);
    Scope<int>::provide(&root, 3);
    EXPECT_EQ(Scope<int>::of(leaf).value(), 3);
    EXPECT_EQ(Scope<Keyboard>::of(leaf).value().inset, 20);
}

TEST(Scope, DependantsHearChangedValuesOnly)
{
    QWidget root;
    auto *leaf = new QWidget(&root);
    Scope<Keyboard>::provide(&root, {false, 0});
    std::vector<double> heard;
    // depend returns non-null here because a scope already exists above the leaf.
    EXPECT_NE(Scope<Keyboard>::depend(leaf, [&heard](const Keyboard &k) { heard.push_back(k.inset); }), nullptr);

    Scope<Keyboard>::provide(&root, {false, 0}); // equal: nothing
    Scope<Keyboard>::provide(&root, {true, 0});
    Scope<Keyboard>::provide(&root, {true, 300});
    // The first provide equals the held value; the next two each differ, so the leaf hears 0 and
    // then 300.
    EXPECT_EQ(heard, (std::vector<double>{0, 300}));

    delete leaf; // a gone dependant hears nothing and does not crash
    Scope<Keyboard>::provide(&root, {false, 0});
    EXPECT_EQ(heard.size(), 2u);
}

TEST(Scope, CustomRuleDecidesWhatNotifies)
{
    QWidget root;
    auto *leaf = new QWidget(&root);
    const auto onlyButton = [](const Menu &a, const Menu &b) { return a.showButton != b.showButton; };
    int opened = 0;
    // The rule passed with the first provide is kept for later provides: only a change of
    // showButton counts.
    Scope<Menu>::provide(&root, {[&opened] { ++opened; }, false}, onlyButton);
    int rebuilds = 0;
    Scope<Menu>::depend(leaf, [&rebuilds](const Menu &) { ++rebuilds; });

    Scope<Menu>::provide(&root, {[&opened] { opened += 10; }, false});
    EXPECT_EQ(rebuilds, 0) << "a new action alone does not rebuild";
    Scope<Menu>::of(leaf).value().onOpenMenu();
    // The value is replaced even when the rule says nothing changed, so the new action is the one
    // called.
    EXPECT_EQ(opened, 10) << "but the newest action is the one held";
    Scope<Menu>::provide(&root, {[] {}, true});
    EXPECT_EQ(rebuilds, 1);
}

TEST(Scope, DependWithoutScopeConnectsNothing)
{
    QWidget lone;
    // With no holder above, nothing is connected and null is returned.
    EXPECT_EQ(Scope<Keyboard>::depend(&lone, [](const Keyboard &) {}), nullptr);
}

TEST(Scope, DependantFollowsItsNewScopeWhenItOrAnAncestorMoves)
{
    QWidget left;
    QWidget right;
    Scope<Keyboard>::provide(&left, {false, 1});
    Scope<Keyboard>::provide(&right, {false, 2});
    auto *pane = new QWidget(&left);
    auto *field = new QWidget(pane);
    std::vector<double> heard;
    ASSERT_NE(Scope<Keyboard>::depend(field, [&heard](const Keyboard &k) { heard.push_back(k.inset); }), nullptr);

    pane->setParent(&right); // the ancestor moves; the dependant itself does not
    // Moving the ancestor reports the new nearest value, 2, at once.
    EXPECT_EQ(heard, (std::vector<double>{2}));
    Scope<Keyboard>::provide(&left, {true, 10});
    EXPECT_EQ(heard.size(), 1u) << "the old scope no longer reaches it";
    Scope<Keyboard>::provide(&right, {true, 20});
    EXPECT_EQ(heard, (std::vector<double>{2, 20}));
}

TEST(Scope, DependantMadeBeforeItsTreeFindsTheScopeWhenAdded)
{
    QWidget root;
    Scope<Keyboard>::provide(&root, {false, 5});
    auto *loose = new QWidget;
    std::vector<double> heard;
    // The null return does not mean the dependant is dropped: it hears the value as soon as it
    // joins the tree.
    EXPECT_EQ(Scope<Keyboard>::depend(loose, [&heard](const Keyboard &k) { heard.push_back(k.inset); }), nullptr);
    loose->setParent(&root);
    EXPECT_EQ(heard, (std::vector<double>{5}));
}

TEST(Scope, DependantHearsAScopeProvidedAboveItLater)
{
    QWidget root;
    auto *inner = new QWidget(&root);
    auto *leaf = new QWidget(inner);
    std::vector<double> heard;
    EXPECT_EQ(Scope<Keyboard>::depend(leaf, [&heard](const Keyboard &k) { heard.push_back(k.inset); }), nullptr);
    Scope<Keyboard>::provide(&root, {false, 1});
    Scope<Keyboard>::provide(inner, {false, 2}); // nearer
    Scope<Keyboard>::provide(&root, {true, 3});  // no longer the leaf's
    Scope<Keyboard>::provide(inner, {true, 4});
    // The leaf hears 1 from the root, then 2 when the nearer inner scope appears; 3 at the root is
    // hidden by the inner scope, and 4 is heard.
    EXPECT_EQ(heard, (std::vector<double>{1, 2, 4}));
}

TEST(Scope, LookupIsByHolderNotBySiblings)
{
    QWidget root;
    for (int i = 0; i < 50; ++i)
        Scope<int>::provide(new QWidget(&root), i); // siblings that hold scopes of their own
    auto *leaf = new QWidget(new QWidget(&root));
    EXPECT_EQ(Scope<int>::maybeOf(leaf), nullptr);
    Scope<int>::provide(&root, 99);
    EXPECT_EQ(Scope<int>::of(leaf).value(), 99);
}
