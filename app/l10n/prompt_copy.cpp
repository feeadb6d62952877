#include "app/screens/launch_prompts/prompt_copy.h"

namespace ostrel {

struct PromptTexts {
    const char *verseTitle;
    const char *verseBody;
    const char *allow;
    const char *notNow;
    const char *optionalTitle;
    const char *requiredTitle;
    const char *fallbackBody;
    const char *later;
    const char *update;
    const char *unavailable;
};

namespace {

const PromptTexts kEnglish{
    "A verse three times a day",
    "A short verse can arrive in the morning, at noon, and in the evening. You can change the times in Settings.",
    "Allow",
    "Not now",
    "A new version is available",
    "Please update",
    "A newer version of the app is ready.",
    "Later",
    "Update",
    "The store link is not published yet.",
};

const PromptTexts kNorvan{
    "Өдөрт гурван удаа үг",
    "Өглөө, үд, оройд богино үг ирж болно. Цагийг Тохиргооноос өөрчилнө.",
    "Зөвшөөрөх",
    "Одоо биш",
    "Шинэ хувилбар гарлаа",
    "Шинэчилнэ үү",
    "Аппын шинэ хувилбар бэлэн боллоо.",
    "Дараа",
    "Шинэчлэх",
    "Дэлгүүрийн холбоос хараахан алга.",
};

const PromptTexts kKorean{
    "하루에 세 번 구절",
    "아침, 낮, 저녁에 짧은 구절이 도착할 수 있습니다. 시간은 설정에서 바꿉니다.",
    "허용",
    "나중에",
    "새 버전이 있습니다",
    "업데이트해 주세요",
    "새 버전이 준비되어 있습니다.",
    "나중에",
    "업데이트",
    "스토어 링크가 아직 없습니다.",
};

} // namespace

const PromptTexts &PromptCopy::texts() const
{
    if (m_language == UiLanguage::ko)
        return kKorean;
    if (m_language == UiLanguage::nw)
        return kNorvan;
    return kEnglish;
}

QString PromptCopy::verseTitle() const { return QString::fromUtf8(texts().verseTitle); }
QString PromptCopy::verseBody() const { return QString::fromUtf8(texts().verseBody); }
QString PromptCopy::allow() const { return QString::fromUtf8(texts().allow); }
QString PromptCopy::notNow() const { return QString::fromUtf8(texts().notNow); }
QString PromptCopy::optionalTitle() const { return QString::fromUtf8(texts().optionalTitle); }
QString PromptCopy::requiredTitle() const { return QString::fromUtf8(texts().requiredTitle); }
QString PromptCopy::fallbackBody() const { return QString::fromUtf8(texts().fallbackBody); }
QString PromptCopy::later() const { return QString::fromUtf8(texts().later); }
QString PromptCopy::update() const { return QString::fromUtf8(texts().update); }
QString PromptCopy::unavailable() const { return QString::fromUtf8(texts().unavailable); }

} // namespace ostrel
