// Every character the app shows has a glyph: each code point of the shipped Bible data (verses,
// headings and footnotes of every translation) and of the UI texts in the three languages is
// shaped with the app's text font, through the same font fallback the screens use (the fonts
// the app ships and those the set-up installs). The test lists the code points no font covers.

#include "app/l10n/app_texts.h"
#include "app/l10n/book_names.h"
#include "app/services/bible/gz_json_asset.h"
#include "app/theme/app_fonts.h"
#include "app/theme/text_style.h"

#include <QDirIterator>
#include <QFile>
#include <QGlyphRun>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

void addText(const QString &text, QSet<char32_t> &codePoints)
{
    for (char32_t codePoint : text.toUcs4())
        codePoints.insert(codePoint);
}

void addStrings(const QJsonValue &value, QSet<char32_t> &codePoints)
{
    if (value.isString()) {
        addText(value.toString(), codePoints);
    } else if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            addStrings(item, codePoints);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            addText(it.key(), codePoints);
            addStrings(it.value(), codePoints);
        }
    }
}

// Every string of every JSON file (plain or gzipped) under the shipped Bible data.
QSet<char32_t> shippedBibleCodePoints(int *files)
{
    QSet<char32_t> codePoints;
    QDirIterator it(QStringLiteral(OSTREL_SOURCE_DIR "/assets/bible"), {"*.json", "*.json.gz"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(gunzipIfCompressed(file.readAll()), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << file.fileName().toStdString();
        addStrings(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()), codePoints);
        ++*files;
    }
    return codePoints;
}

// The shared UI texts and book names in every language.
QSet<char32_t> uiCodePoints()
{
    QSet<char32_t> codePoints;
    const auto addTable = [&codePoints](const auto &table) {
        static_assert(sizeof(table) % sizeof(const char *) == 0, "a table of texts only");
        const auto *texts = reinterpret_cast<const char *const *>(&table);
        for (size_t i = 0; i < sizeof(table) / sizeof(const char *); ++i)
            addText(QString::fromUtf8(texts[i]), codePoints);
    };
    for (const AppTexts *table : {&appTextsEn, &appTextsNw, &appTextsKo})
        addTable(*table);
    for (const AuthTexts *table : {&authTextsEn, &authTextsNw, &authTextsKo})
        addTable(*table);
    for (const BookNames &names : bookNameTable()) {
        addText(names.english, codePoints);
        addText(names.korean, codePoints);
        addText(names.norvan, codePoints);
    }
    return codePoints;
}

// Whether the code point is drawn with a glyph of some font; a combining mark is shaped on a
// letter of its own script.
bool hasGlyph(char32_t codePoint, const QFont &font)
{
    const QString character = QString::fromUcs4(&codePoint, 1);
    const bool mark = QChar::isMark(codePoint);
    const QString base = mark ? (codePoint >= 0x0590 && codePoint <= 0x05FF ? QStringLiteral("\u05D0") : QStringLiteral("a"))
                              : QString();
    QTextLayout layout(base + character, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns(int(base.size()), int(character.size()));
    if (runs.isEmpty())
        return false;
    for (const QGlyphRun &run : runs) {
        for (quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0)
                return false;
        }
    }
    return true;
}

bool needsNoGlyph(char32_t codePoint)
{
    switch (QChar::category(codePoint)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return codePoint < 0x21; // the space and the controls below it
    }
}

} // namespace

TEST(GlyphCoverage, EveryShippedCharacterHasAGlyph)
{
    ASSERT_GT(loadAppFonts(QStringLiteral(OSTREL_SOURCE_DIR "/assets/fonts")), 0);
    int files = 0;
    QSet<char32_t> codePoints = shippedBibleCodePoints(&files);
    EXPECT_GT(files, 1000); // the primary chapters, the indexes, the bundles and catalogs
    codePoints.unite(uiCodePoints());
    ASSERT_TRUE(codePoints.contains(0x0591)); // a cantillation mark of Genesis 1:1's footnote
    ASSERT_TRUE(codePoints.contains(0xAC1C)); // Korean
    ASSERT_TRUE(codePoints.contains(0x04E9)); // Norvan

    const QFont font = TextStyle().font(1.0); // the app's text face, before its fallbacks
    QList<char32_t> sorted(codePoints.begin(), codePoints.end());
    std::sort(sorted.begin(), sorted.end());
    QStringList missing;
    for (char32_t codePoint : sorted) {
        if (!needsNoGlyph(codePoint) && !hasGlyph(codePoint, font))
            missing.append(QStringLiteral("U+%1").arg(uint(codePoint), 4, 16, QLatin1Char('0')).toUpper());
    }
    EXPECT_EQ(missing, QStringList()) << "no font covers " << missing.join(' ').toStdString();
}

// Emoji typed into a profile's name show in the name and as its avatar's letter (drawn in the
// semi-bold face), with a glyph of some font (the set-up installs a colour-emoji font), never as
// an empty box.
TEST(GlyphCoverage, EmojiInProfileNamesHaveGlyphs)
{
    ASSERT_GT(loadAppFonts(QStringLiteral(OSTREL_SOURCE_DIR "/assets/fonts")), 0);
    const QFont text = TextStyle().font(1.0);
    QFont avatar = text;
    avatar.setWeight(QFont::DemiBold);
    const char32_t emoji[] = {0x1F600, 0x1F64F, 0x1F4D6, 0x1F331, 0x1F9E1, 0x1F44D, 0x1F1F0, 0x2728};
    for (const QFont &font : {text, avatar}) {
        for (const char32_t codePoint : emoji)
            EXPECT_TRUE(hasGlyph(codePoint, font)) << QStringLiteral("U+%1 at weight %2")
                                                          .arg(uint(codePoint), 4, 16)
                                                          .arg(font.weight())
                                                          .toUpper()
                                                          .toStdString();
    }
}
