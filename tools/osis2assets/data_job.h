#pragma once

// What one run builds: the translations, their OSIS files (by name, inside the input folder)
// and what the assets say about each. Read from a JSON file such as tools/bible_data.json.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ostrel::osis {

struct LicenseText {
    QString type;
    QString note;
    QString validFrom;
    QString validTo;
    std::optional<QString> url;          // the source text's page
    std::optional<QString> publisherUrl; // the publisher's site
};

// A verse the source holds under one number although the translation numbers it as several.
struct VerseSplit {
    QString verse;      // OSIS id: "Rom.14.23"
    QStringList starts; // the opening words of each verse that follows it, in order
};

struct TranslationJob {
    QString id;                           // "web": the bundle's folder and file name
    QString osisFile;                     // the OSIS export
    std::optional<QString> bookNamesFile; // book divisions and name milestones, when the export lacks them
    QString shortTitle;                   // "WEB"
    QString name;                         // "World English Bible"
    QString nameLocal;
    QString copyright;
    LicenseText license;
    QList<VerseSplit> verseSplits;
};

struct DataJob {
    QString primary; // id of the translation also written in the primary layout
    QList<TranslationJob> translations;

    // Throws ToolError naming the file and the key that is missing or wrong.
    static DataJob load(const QString &path);
};

} // namespace ostrel::osis
