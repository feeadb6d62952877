#include "app/screens/verse_notification_settings/verse_settings_copy.h"

namespace ostrel {

struct VerseSettingsTexts {
    const char *title;
    const char *enabled;
    const char *enabledHelp;
    const char *zoneHelp;
    const char *times;
    const char *usualZone;
    const char *customZone;
    const char *add;
    const char *useUsual;
    const char *remove;
    const char *pickTime;
};

namespace {

const VerseSettingsTexts kEnglish{
    "Daily verse",
    "Verse notifications",
    "On from the start: 07:30, 12:30, and 19:30.",
    "Usual times follow the app language. Norvan uses Karsenne. Korean uses Seoul. English uses this device's time "
    "zone, because English is not tied to one country. Times you set yourself use this device's time zone.",
    "Times",
    "Using the usual times.",
    "These times use this device's time zone.",
    "Add a time",
    "Use the usual times",
    "Remove",
    "Pick a time",
};

const VerseSettingsTexts kNorvan{
    "Өдрийн үг",
    "Үгийн мэдэгдэл",
    "Анхнаасаа асаалттай: 07:30, 12:30, 19:30.",
    "Энгийн цаг аппын хэлийг дагана. Norvan хэл Karsenne цаг, солонгос хэл Сөүлийн цаг. Англи хэл нэг улсад "
    "хамаарахгүй тул энэ төхөөрөмжийн цагийн бүсийг ашиглана. Өөрөө тохируулсан цаг энэ төхөөрөмжийн цагийн бүсийг "
    "ашиглана.",
    "Цаг",
    "Энгийн цагийг ашиглаж байна.",
    "Энэ цаг энэ төхөөрөмжийн цагийн бүсийг ашиглана.",
    "Цаг нэмэх",
    "Энгийн цаг руу буцах",
    "Хасах",
    "Цаг сонгох",
};

const VerseSettingsTexts kKorean{
    "오늘의 구절",
    "구절 알림",
    "처음부터 켜져 있습니다: 07:30, 12:30, 19:30.",
    "기본 시각은 앱 언어를 따릅니다. Norvan는 Karsenne, 한국어는 서울입니다. 영어는 한 나라에 묶이지 않으므로 이 "
    "기기의 시간대를 씁니다. 직접 고친 시각도 이 기기의 시간대를 씁니다.",
    "시간",
    "기본 시각을 사용합니다.",
    "이 시각은 이 기기의 시간대를 사용합니다.",
    "시간 추가",
    "기본 시각으로",
    "삭제",
    "시간 선택",
};

} // namespace

const VerseSettingsTexts &VerseSettingsCopy::texts() const
{
    if (m_language == UiLanguage::ko)
        return kKorean;
    if (m_language == UiLanguage::nw)
        return kNorvan;
    return kEnglish;
}

QString VerseSettingsCopy::title() const { return QString::fromUtf8(texts().title); }
QString VerseSettingsCopy::enabled() const { return QString::fromUtf8(texts().enabled); }
QString VerseSettingsCopy::enabledHelp() const { return QString::fromUtf8(texts().enabledHelp); }
QString VerseSettingsCopy::zoneHelp() const { return QString::fromUtf8(texts().zoneHelp); }
QString VerseSettingsCopy::times() const { return QString::fromUtf8(texts().times); }
QString VerseSettingsCopy::usualZone() const { return QString::fromUtf8(texts().usualZone); }
QString VerseSettingsCopy::customZone() const { return QString::fromUtf8(texts().customZone); }
QString VerseSettingsCopy::add() const { return QString::fromUtf8(texts().add); }
QString VerseSettingsCopy::useUsual() const { return QString::fromUtf8(texts().useUsual); }
QString VerseSettingsCopy::remove() const { return QString::fromUtf8(texts().remove); }
QString VerseSettingsCopy::pickTime() const { return QString::fromUtf8(texts().pickTime); }

} // namespace ostrel
