#pragma once

// The home screen's five tabs in their fixed order, and what their navigation controls show.

#include <QList>
#include <QString>

#include <array>

namespace ostrel {

class AppCopy;

enum class HomeTab { notes = 0, bible = 1, bookmarks = 2, readingChart = 3, myPage = 4 };

inline constexpr std::array<HomeTab, 5> kHomeTabs{HomeTab::notes, HomeTab::bible, HomeTab::bookmarks,
                                                  HomeTab::readingChart, HomeTab::myPage};

inline int homeTabIndex(HomeTab tab) { return static_cast<int>(tab); }

// The tab's name as its navigation key ends: "notes", "bible", "bookmarks", "readingChart",
// "myPage".
QString homeTabName(HomeTab tab);
// "nav-" and the tab's name: the key of the tab's control in the rail and the bottom bar.
QString homeTabKey(HomeTab tab);

struct HomeDestination {
    HomeTab tab;
    QString icon;         // not selected: the outlined glyph
    QString selectedIcon; // selected: the filled glyph
    QString label;
};

// The five destinations in tab order, labelled in `copy`'s language.
QList<HomeDestination> homeDestinations(const AppCopy &copy);

} // namespace ostrel
