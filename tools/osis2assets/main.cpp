// osis2assets: converts OSIS XML into the shipped Bible data.
//
//   osis2assets JOB.json INPUT-FOLDER OUTPUT-FOLDER
//
// JOB.json lists the translations (see tools/bible_data.json); their files are read from
// INPUT-FOLDER. OUTPUT-FOLDER (assets/bible) is replaced as a whole, and only when every file
// has been written. Exit status 0 on success, 1 with a message on standard error otherwise.

#include "tools/osis2assets/bundle_writer.h"
#include "tools/osis2assets/data_job.h"
#include "tools/osis2assets/osis_reader.h"
#include "tools/osis2assets/output_folder.h"
#include "tools/osis2assets/primary_writer.h"
#include "tools/osis2assets/tool_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

using namespace ostrel::osis;

namespace {

// One stream on standard error, made on first use and shared by every message of the run.
QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// The book-names file, when given, is read first, so name milestones in the OSIS export itself
// come later and replace those of the same type for the same book. The splits check runs only
// after every file is read, and names are resolved last, once all milestones are in.
BibleText readTranslation(const TranslationJob &translation, const QDir &input)
{
    BibleText text;
    ReadReport report;
    OsisReader reader(text, report, translation.verseSplits);
    if (translation.bookNamesFile)
        reader.readFile(input.filePath(*translation.bookNamesFile));
    const QString osisPath = input.filePath(translation.osisFile);
    reader.readFile(osisPath);
    // A source whose books all came out empty, such as one holding only deuterocanonical books,
    // stops the run here.
    bool anyChapter = false;
    for (const Book &book : text.books)
        anyChapter = anyChapter || !book.chapters.isEmpty();
    if (!anyChapter)
        throw ToolError(osisPath, 0,
                        QStringLiteral("no verse of the 66 books: expected an OSIS document with "
                                       "<div type=\"book\"> and <verse> elements"));
    reader.requireSplitsMade();
    reader.resolveNames();

    // The log names the translation and its source, then the reader's notices and the count of
    // each kind of text mend.
    err() << translation.id << ": " << osisPath << "\n";
    for (const QString &notice : report.notices)
        err() << "  " << notice << "\n";
    err() << "  spaces put back where a note sat between two words: " << report.mends.spacesAdded << "\n"
          << "  spaces put back after a closing quotation: " << report.mends.quoteSpacesAdded << "\n"
          << "  spaces kept across a speaker label: " << report.mends.speakerSpacesKept << "\n"
          << "  divine names written in capitals: " << report.mends.divineNamesCapitalised << "\n"
          << "  stray USFM markers removed: " << report.mends.markersRemoved << "\n";
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly three arguments must follow the program name; a wrong count ends with status 2
    // before anything is read.
    if (args.size() != 4) {
        err() << "usage: osis2assets JOB.json INPUT-FOLDER OUTPUT-FOLDER\n";
        return 2;
    }
    try {
        const DataJob job = DataJob::load(args[1]);
        const QDir input(args[2]);
        StagedFolder output(args[3]);
        // Every translation writes into the staged folder; a ToolError from any of them skips
        // commit below and lands in the catch with status 1.
        for (const TranslationJob &translation : job.translations) {
            const BibleText text = readTranslation(translation, input);
            // The primary translation is written twice: in the primary layout, given the output
            // folder itself, and, like every translation, as a bundle in a subfolder named by its
            // id.
            if (translation.id == job.primary) {
                const PrimaryStats s = writePrimary(text, translation, output.path());
                err() << "  primary layout: " << s.bookCount << " books, " << s.chapterCount << " chapters, "
                      << s.verseCount << " verses, " << s.footnoteCount << " footnotes, " << s.crossRefCount
                      << " cross references\n";
            }
            const BundleStats s = writeBundle(text, translation, output.path() + u'/' + translation.id);
            err() << "  bundle: " << s.chapterCount << " chapters, " << s.verseCount << " verses with text, "
                  << s.headingCount << " headings, " << s.compressedSize << " bytes\n";
        }
        // Reached only when every translation has been read and written.
        output.commit();
        err() << "wrote " << QDir(args[3]).absolutePath() << "\n";
        return 0;
    } catch (const ToolError &error) {
        err() << "osis2assets: " << error.what() << "\n";
        return 1;
    }
}
