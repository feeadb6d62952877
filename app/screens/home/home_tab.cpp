/*
 * Maps each HomeTab to the strings its navigation controls use: its name, the object key of its
 * control, and the outlined and filled icons and label of each destination.
 */
#include "app/screens/home/home_tab.h"

#include "app/l10n/app_copy.h"

namespace ostrel {

QString homeTabName(HomeTab tab)
{
    switch (tab) {
    case HomeTab::notes:
        return QStringLiteral("notes");
    case HomeTab::bible:
        return QStringLiteral("bible");
    case HomeTab::bookmarks:
        return QStringLiteral("bookmarks");
    case HomeTab::readingChart:
        return QStringLiteral("readingChart");
    case HomeTab::myPage:
        return QStringLiteral("myPage");
    }
    // Reached only for a value outside the five enumerators, which then falls back to the Bible
    // tab's name.
    return QStringLiteral("bible");
}

QString homeTabKey(HomeTab tab)
{
    return QStringLiteral("nav-") + homeTabName(tab);
}

QList<HomeDestination> homeDestinations(const AppCopy &copy)
{
    // Listed in enum order, so a destination's position equals homeTabIndex of its tab; in each
    // entry the first icon is the unselected glyph and the second the selected one.
    return {
        {HomeTab::notes, QStringLiteral("edit_note"), QStringLiteral("edit_note"), copy.notes()},
        {HomeTab::bible, QStringLiteral("import_contacts"), QStringLiteral("menu_book"), copy.bible()},
        {HomeTab::bookmarks, QStringLiteral("bookmark_border"), QStringLiteral("bookmark"), copy.bookmarks()},
        {HomeTab::readingChart, QStringLiteral("checklist"), QStringLiteral("fact_check"), copy.navReadingChart()},
        {HomeTab::myPage, QStringLiteral("person_outline"), QStringLiteral("person"), copy.navMyPage()},
    };
}

} // namespace ostrel
