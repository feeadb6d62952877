#pragma once

// Shared bits of the benchmark programs: running a task to its end (the tests' runner),
// medians, and the large profile the data budgets are measured on.

#include "app/models/profile_data.h"
#include "app/services/profiles/profile_service.h"
#include "tests/support/run_task.h"

#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace ostrel::bench {

using ostrel::test::runTask;

template <class Task>
auto run(Task task)
{
    return runTask(std::move(task), 600000);
}

// One active profile on the service, holding `data`.
inline void startProfile(ProfileService &service, ProfileData data)
{
    run(service.initialize());
    const UserProfile profile = run(service.createProfile(QStringLiteral("Bench"))).profile;
    run(service.selectProfile(profile.id));
    run(service.applyMergedData(std::move(data)));
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// "  what: median 1.23 ms, max 4.56 ms" and the target.
inline void printTimes(const char *what, const std::vector<double> &times, const char *target)
{
    std::printf("  %s: median %.2f ms, max %.2f ms%s\n", what, median(times),
                times.empty() ? 0.0 : *std::max_element(times.begin(), times.end()), target);
}

// 1,000 bookmarks and 1,000 highlights.
inline void addBookmarksAndHighlights(ProfileData &data)
{
    for (int i = 0; i < 1000; ++i) {
        const VerseReference ref{QStringLiteral("psa"), 1 + i / 20, QString::number(1 + i % 20)};
        data.bookmarks.append(Bookmark::create(ref));
        data.underlines.append(Underline::create(ref, HighlightColor(i % 5)));
    }
}

// 1,000 bookmarks, 1,000 highlights and 200 notes, four of them with a 100 KB photo.
inline ProfileData largeProfile()
{
    ProfileData data;
    addBookmarksAndHighlights(data);
    const QString photo = QString(QByteArray(100 * 1024, 'A'));
    for (int i = 0; i < 200; ++i) {
        Note note = Note::create(QStringLiteral("Note %1\n").arg(i) + QString(400, u'x'), QStringLiteral("Note %1").arg(i));
        if (i < 4)
            note.photos.append(NotePhoto{QString::number(i), 0.1, 0.2, 0.5, 0.4, photo});
        data.notes.append(note);
    }
    return data;
}

// A profile after a year of use, `times` over: per time 1,000 bookmarks, 1,000 highlights and
// 200 notes with ink (30 strokes of 80 points each), every tenth with a 100 KB photo; once
// over its stored text is about 13 MB, as the app writes it.
inline ProfileData yearOfUseProfile(int times)
{
    QRandomGenerator random(5);
    ProfileData data;
    const QString photo = QString(QByteArray(100 * 1024, 'B'));
    for (int t = 0; t < times; ++t) {
        const QString book = t % 2 ? QStringLiteral("psa") : QStringLiteral("isa");
        for (int i = 0; i < 1000; ++i) {
            const VerseReference ref{book, 1 + t * 60 + i / 20, QString::number(1 + i % 20)};
            data.bookmarks.append(Bookmark::create(ref));
            data.underlines.append(Underline::create(ref, HighlightColor(i % 5)));
        }
        for (int n = 0; n < 200; ++n) {
            Handwriting ink{{}, QStringLiteral("page")};
            for (int s = 0; s < 30; ++s) {
                InkStroke stroke;
                stroke.pointer = QStringLiteral("stylus");
                double x = random.bounded(1.0), y = random.bounded(1.4);
                for (int p = 0; p < 80; ++p) {
                    x += random.bounded(0.004) - 0.002;
                    y += random.bounded(0.004) - 0.002;
                    stroke.points.append(InkPoint{x, y, 0.3 + random.bounded(0.5)});
                }
                ink.strokes.append(stroke);
            }
            Note note = Note::create(QStringLiteral("Note %1\n").arg(n) + QString(400, u'x'),
                                     QStringLiteral("Note %1").arg(n), {.ink = ink});
            if (n % 10 == 0)
                note.photos.append(NotePhoto{QString::number(n), 0.1, 0.2, 0.5, 0.4, photo});
            data.notes.append(note);
        }
    }
    return data;
}

// Photo data as a note holds it: Base64 text of the given length, which does not compress.
inline QString base64Photo(QRandomGenerator &random, qsizetype bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QString out(bytes, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes; ++i)
        out[i] = QLatin1Char(alphabet[random.bounded(64)]);
    return out;
}

} // namespace ostrel::bench
