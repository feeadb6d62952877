// The notes list on 1,000 notes of 2,000 characters with three linked verses each: the page
// first shown (made, laid out and painted), and one note changed elsewhere until the list
// shows it, in UI-thread time.

#include "bench/bench_support.h"
#include "bench/ui_thread_time.h"
#include "bench/widget_bench.h"

#include "app/core/asset_source.h"
#include "app/core/clock.h"
#include "app/l10n/app_copy_scope.h"
#include "app/screens/notes/notes_screen.h"
#include "app/screens/screen_services.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/widgets/kit/page_stack.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>

using namespace ostrel;

namespace {

// Appends random vocabulary words, each followed by a line break one time in twelve and a space
// otherwise, until the text reaches at least length; the truncate then cuts it to exactly length,
// so the last word may be cut off partway.
QString words(QRandomGenerator &random, int length)
{
    static const QStringList vocabulary{"grace", "and", "peace", "to", "you", "from", "God", "our", "Father",
                                        "the", "Lord", "is", "my", "shepherd", "light", "in", "darkness"};
    QString text;
    while (text.size() < length) {
        text += vocabulary[random.bounded(int(vocabulary.size()))];
        text += random.bounded(12) == 0 ? u'\n' : u' ';
    }
    text.truncate(length);
    return text;
}

// Each note is linked to three verses whose chapters cycle with i: note 0 gets gen 1, psa 1 and
// jhn 1, and note 50 gets gen 1, psa 51 and jhn 9 (50 % 21 = 8, plus 1). Each note's updatedAt
// lies one minute (60,000,000 µs) after the previous note's.
ProfileData thousandNotes(QRandomGenerator &random)
{
    ProfileData data;
    const Timestamp start = Timestamp::parse(QStringLiteral("2024-01-01T08:00:00"));
    for (int i = 0; i < 1000; ++i) {
        const QList<VerseReference> linked{{QStringLiteral("gen"), 1 + i % 50, QStringLiteral("1")},
                                           {QStringLiteral("psa"), 1 + i % 150, QStringLiteral("2")},
                                           {QStringLiteral("jhn"), 1 + i % 21, QStringLiteral("3")}};
        const QString content = words(random, 2000);
        // The title is the content's first line, cut to 80 characters.
        data.notes.append(Note::create(content, content.section(u'\n', 0, 0).left(80),
                                       {.linkedVerses = linked, .updatedAt = start.addMicros(qint64(i) * 60'000'000)}));
    }
    return data;
}


} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenPlatformUnlessSet();
    bench::TimedApplicationOf<QApplication> app(argc, argv);
    // The fixed seed gives the same thousand notes on every run.
    QRandomGenerator random(28);

    FileAssetSource assets(QStringLiteral(OSTREL_SOURCE_DIR));
    BibleService bible(&assets);
    bench::run(bible.loadIndex());
    QTemporaryDir dir;
    ProfileService profiles(dir.path(), &bible);
    const ScreenServices services{.profiles = &profiles, .bible = &bible, .assets = &assets, .clock = &Clock::instance()};
    bench::startProfile(profiles, thousandNotes(random));

    QWidget window;
    QVBoxLayout *layout = bench::showPageWindow(window, 1000, 800);

    std::printf("Notes list: 1,000 notes of 2,000 characters, 3 linked verses each, window 1000 x 800\n");
    std::vector<double> shown;
    // Each of the 15 rounds builds a fresh screen. The events are processed so that it is laid
    // out, and the window is repainted so that the paint falls inside the timed span. The stack is
    // then deleted and its pending events are run, so the next round starts from an empty layout.
    for (int i = 0; i < 15; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto *stack = new PageStack(new NotesScreen(services));
        layout->addWidget(stack);
        stack->show();
        QCoreApplication::processEvents();
        window.repaint();
        shown.push_back(timer.nsecsElapsed() / 1e6);
        delete stack;
        QCoreApplication::processEvents();
    }
    bench::printTimes("first shown (made, laid out, painted)", shown, " (target < 100 ms)");

    // The timer starts as the service tells of the change, before the list hears of it, and
    // stops once the list has shown it.
    QElapsedTimer reaction;
    // This connection is made before the screen exists, so Qt calls it ahead of any direct
    // connection that the screen later makes to the same signal.
    QObject::connect(&profiles, &ProfileService::partsChanged, [&reaction] { reaction.start(); });
    auto *stack = new PageStack(new NotesScreen(services));
    layout->addWidget(stack);
    stack->show();
    QCoreApplication::processEvents();
    std::vector<double> updates;
    // This connection is made after the screen is built, so it runs after any direct connection
    // the screen made to changed. The synchronous repaint makes the recorded time include the
    // list's paint.
    QObject::connect(&profiles, &ProfileService::changed, [&] {
        window.repaint();
        updates.push_back(reaction.nsecsElapsed() / 1e6);
    });
    bench::UiThreadTime uiTime(app);
    std::vector<double> wholeChange;
    for (int i = 0; i < 40; ++i) {
        // 37 shares no factor with 1000, so the 40 rounds pick 40 different notes: 0, 37, 74, and
        // so on.
        const Note note = profiles.notes()[(i * 37) % 1000];
        // Only the content changes: " amen" is appended, and the title and spans are kept.
        const Note changed = note.copyWith(note.title, note.content + QStringLiteral(" amen"), note.spans);
        wholeChange.push_back(uiTime.measure([&] { return profiles.updateNote(changed); }).uiMs);
    }
    bench::printTimes("one note changed elsewhere: the list's update and repaint", updates, " (target < 16 ms)");
    bench::printTimes("the whole change on the UI thread (service, save and list)", wholeChange, "");
    delete stack;
    // The program waits for the last save to end before it returns, so the temporary directory is
    // not removed while the service is still writing into it. WaitForMoreEvents blocks until an
    // event arrives instead of spinning.
    while (profiles.saveState().status == SaveState::Status::saving)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}
