#include "app/l10n/my_page_copy.h"

#include "app/l10n/drawer_copy.h"

namespace ostrel {

namespace {

struct Texts {
    const char *dailyVerseTimes;
    const char *versions;
    const char *deleteAccount;
    const char *deleteTitle;
    const char *deleteBody;
    const char *cancel;
    const char *deleteLabel;
    const char *accountDeleted;
    const char *recentLoginNeeded;
    const char *appleRevokeCancelled;
    const char *appleRevokeFailed;
    const char *sourceText;
    const char *publisher;
    const char *halvren;
};

const Texts kEnglish{
    "Morning, noon, and evening",
    "Versions",
    "Delete account and cloud data",
    "Delete account?",
    "Your sign-in account and the notes, bookmarks, highlights and reading marks synced to the cloud will be "
    "permanently deleted. This profile will also be removed from this device. This cannot be undone.",
    "Cancel",
    "Delete",
    "Account deleted.",
    "For security, sign in again and then delete the account.",
    "Account not deleted. Confirm with Apple to disconnect your Apple ID and delete the account.",
    "Could not disconnect your Apple ID, so the account was not deleted. Please try again.",
    "Source text",
    "Publisher",
    "Halvren",
};

const Texts kNorvan{
    "Өглөө, үд, орой",
    "Хувилбарууд",
    "Бүртгэл ба үүлэн дэх өгөгдлийг устгах",
    "Бүртгэлийг устгах уу?",
    "Таны нэвтрэх бүртгэл болон үүлэнд хадгалагдсан тэмдэглэл, хавчуурга, тодруулга, уншсан тэмдэглэгээ бүрмөсөн "
    "устана. Энэ профайл мөн энэ төхөөрөмжөөс устана. Үүнийг буцаах боломжгүй.",
    "Болих",
    "Устгах",
    "Бүртгэл устгагдлаа.",
    "Аюулгүй байдлын үүднээс дахин нэвтэрч, дараа нь бүртгэлээ устгана уу.",
    "Бүртгэл устгагдсангүй. Apple ID-гаа салгаж бүртгэлээ устгахын тулд Apple дээр баталгаажуулна уу.",
    "Apple ID-г салгаж чадаагүй тул бүртгэл устгагдсангүй. Дахин оролдоно уу.",
    "Эх бичвэр",
    "Хэвлэгч",
    "Halvren",
};

const Texts kKorean{
    "아침, 점심, 저녁",
    "버전",
    "계정 및 클라우드 데이터 삭제",
    "계정을 삭제할까요?",
    "로그인 계정과 클라우드에 동기화된 노트, 북마크, 하이라이트, 읽음 표시가 영구적으로 삭제됩니다. 이 프로필도 이 "
    "기기에서 삭제됩니다. 이 작업은 되돌릴 수 없습니다.",
    "취소",
    "삭제",
    "계정이 삭제되었습니다.",
    "보안을 위해 다시 로그인한 후 계정을 삭제해 주세요.",
    "계정이 삭제되지 않았습니다. Apple ID 연결을 해제하고 계정을 삭제하려면 Apple에서 확인해 주세요.",
    "Apple ID 연결을 해제하지 못해 계정이 삭제되지 않았습니다. 다시 시도해 주세요.",
    "원문",
    "출판사",
    "Halvren",
};

const Texts &texts(UiLanguage language)
{
    switch (language) {
    case UiLanguage::nw:
        return kNorvan;
    case UiLanguage::ko:
        return kKorean;
    default:
        return kEnglish;
    }
}

} // namespace

QString MyPageCopy::dailyVerse() const
{
    return DrawerCopy(m_language).dailyVerse();
}

QString MyPageCopy::dailyVerseTimes() const
{
    return QString::fromUtf8(texts(m_language).dailyVerseTimes);
}

QString MyPageCopy::copyright() const
{
    return DrawerCopy(m_language).copyright();
}

QString MyPageCopy::privacyPolicy() const
{
    return DrawerCopy(m_language).privacyPolicy();
}

QString MyPageCopy::support() const
{
    return DrawerCopy(m_language).support();
}

QString MyPageCopy::versions() const
{
    return QString::fromUtf8(texts(m_language).versions);
}

QString MyPageCopy::deleteAccount() const
{
    return QString::fromUtf8(texts(m_language).deleteAccount);
}

QString MyPageCopy::deleteTitle() const
{
    return QString::fromUtf8(texts(m_language).deleteTitle);
}

QString MyPageCopy::deleteBody() const
{
    return QString::fromUtf8(texts(m_language).deleteBody);
}

QString MyPageCopy::cancel() const
{
    return QString::fromUtf8(texts(m_language).cancel);
}

QString MyPageCopy::deleteLabel() const
{
    return QString::fromUtf8(texts(m_language).deleteLabel);
}

QString MyPageCopy::accountDeleted() const
{
    return QString::fromUtf8(texts(m_language).accountDeleted);
}

QString MyPageCopy::recentLoginNeeded() const
{
    return QString::fromUtf8(texts(m_language).recentLoginNeeded);
}

QString MyPageCopy::appleRevokeCancelled() const
{
    return QString::fromUtf8(texts(m_language).appleRevokeCancelled);
}

QString MyPageCopy::appleRevokeFailed() const
{
    return QString::fromUtf8(texts(m_language).appleRevokeFailed);
}

QString MyPageCopy::sourceText() const
{
    return QString::fromUtf8(texts(m_language).sourceText);
}

QString MyPageCopy::publisher() const
{
    return QString::fromUtf8(texts(m_language).publisher);
}

QString MyPageCopy::halvren() const
{
    return QString::fromUtf8(texts(m_language).halvren);
}

} // namespace ostrel
