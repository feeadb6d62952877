/*
 * Serves My page's texts for one language. Its own fields come from the MyPageTexts table chosen
 * by texts(). The four page names are taken from DrawerCopy, and Cancel and Delete from AppCopy,
 * so those words always match the side menu and the shared dialogs.
 */
#include "app/l10n/my_page_copy.h"

#include "app/l10n/app_copy.h"
#include "app/l10n/app_texts.h"
#include "app/l10n/drawer_copy.h"

namespace ostrel {

// Passes the tables to textsFor in the order English, Norvan, Korean.
const MyPageTexts &MyPageCopy::texts() const
{
    return textsFor(m_language, myPageTextsEn, myPageTextsNw, myPageTextsKo);
}

// The page names are the side menu's; Cancel and Delete are the shared ones.
QString MyPageCopy::dailyVerse() const { return DrawerCopy(m_language).dailyVerse(); }
// Each call makes a short-lived DrawerCopy for the same language; nothing is cached.
QString MyPageCopy::copyright() const { return DrawerCopy(m_language).copyright(); }
QString MyPageCopy::privacyPolicy() const { return DrawerCopy(m_language).privacyPolicy(); }
QString MyPageCopy::support() const { return DrawerCopy(m_language).support(); }
// A temporary AppCopy made from the language alone supplies the shared word, so a change to the
// shared text reaches this page too.
QString MyPageCopy::cancel() const { return AppCopy(m_language).cancel(); }
QString MyPageCopy::deleteLabel() const { return AppCopy(m_language).deleteLabel(); }

// Each of the page's own texts is read from the chosen table as UTF-8 and converted anew on every
// call.
QString MyPageCopy::dailyVerseTimes() const { return QString::fromUtf8(texts().dailyVerseTimes); }
QString MyPageCopy::versions() const { return QString::fromUtf8(texts().versions); }
QString MyPageCopy::deleteAccount() const { return QString::fromUtf8(texts().deleteAccount); }
QString MyPageCopy::deleteTitle() const { return QString::fromUtf8(texts().deleteTitle); }
QString MyPageCopy::deleteBody() const { return QString::fromUtf8(texts().deleteBody); }
QString MyPageCopy::accountDeleted() const { return QString::fromUtf8(texts().accountDeleted); }
QString MyPageCopy::recentLoginNeeded() const { return QString::fromUtf8(texts().recentLoginNeeded); }
QString MyPageCopy::appleRevokeCancelled() const { return QString::fromUtf8(texts().appleRevokeCancelled); }
QString MyPageCopy::appleRevokeFailed() const { return QString::fromUtf8(texts().appleRevokeFailed); }
QString MyPageCopy::sourceText() const { return QString::fromUtf8(texts().sourceText); }
QString MyPageCopy::publisher() const { return QString::fromUtf8(texts().publisher); }
QString MyPageCopy::halvren() const { return QString::fromUtf8(texts().halvren); }

} // namespace ostrel
