/*
 * Holds the kept-aside notice's title, body and button text as one UTF-8 table per language.
 * keptAsideTexts picks the table for the copy's language, and each accessor converts its field to
 * a QString on every call.
 */
#include "app/l10n/kept_aside_copy.h"

namespace ostrel {

namespace {

struct KeptAsideTexts {
    const char *title;
    const char *body; // %1: the file
    const char *ok;
};

const KeptAsideTexts kKeptAsideEnglish{
    "Your saved data could not be read",
    "Ostrel could not read what it had saved on this computer, so it has started afresh. The "
    "unreadable file is kept, untouched, as:\n%1",
    "OK"};
const KeptAsideTexts kKeptAsideNorvan{
    "Хадгалсан өгөгдлийг уншиж чадсангүй",
    "Ostrel энэ компьютер дээр хадгалсан зүйлээ уншиж чадаагүй тул шинээр эхэллээ. Уншигдаагүй "
    "файлыг хөндөлгүй дараах нэрээр хадгалсан:\n%1",
    "За"};
const KeptAsideTexts kKeptAsideKorean{
    "저장된 데이터를 읽을 수 없습니다",
    "Ostrel이 이 컴퓨터에 저장해 둔 내용을 읽을 수 없어 새로 시작했습니다. 읽을 수 없는 파일은 "
    "손대지 않고 다음 이름으로 보관했습니다:\n%1",
    "확인"};

const KeptAsideTexts &keptAsideTexts(UiLanguage language)
{
    switch (language) {
    case UiLanguage::nw:
        return kKeptAsideNorvan;
    case UiLanguage::ko:
        return kKeptAsideKorean;
    // Both en and any value outside the enum get English.
    default:
        return kKeptAsideEnglish;
    }
}

} // namespace

QString KeptAsideCopy::title() const
{
    return QString::fromUtf8(keptAsideTexts(m_language).title);
}

QString KeptAsideCopy::body(const QString &keptAs) const
{
    // The file name replaces %1, which follows a line break, so the name stands on its own line
    // below the explanation.
    return QString::fromUtf8(keptAsideTexts(m_language).body).arg(keptAs);
}

QString KeptAsideCopy::ok() const
{
    return QString::fromUtf8(keptAsideTexts(m_language).ok);
}

} // namespace ostrel
