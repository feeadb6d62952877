// ostrel-reminders: shows Ostrel's daily-verse reminders while Ostrel is closed. Started by
// Ostrel when reminders are scheduled and at login by the autostart entry Ostrel keeps.
//
//   ostrel-reminders --schedule <schedule file> --launch <ostrel program>

#include "host/reminders/reminder_runner.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ostrel-reminders"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows Ostrel's daily-verse reminders."));
    parser.addHelpOption();
    const QCommandLineOption schedule(QStringLiteral("schedule"), QStringLiteral("The schedule file Ostrel writes."),
                                      QStringLiteral("file"));
    const QCommandLineOption launch(QStringLiteral("launch"),
                                    QStringLiteral("The Ostrel program a clicked reminder starts."),
                                    QStringLiteral("program"));
    parser.addOption(schedule);
    parser.addOption(launch);
    parser.process(app);
    if (parser.value(schedule).isEmpty()) {
        std::fputs("ostrel-reminders: --schedule is required\n", stderr);
        return 2;
    }

    ostrel::ReminderRunner runner(
        {parser.value(schedule), parser.value(launch), QDBusConnection::sessionBus()});
    if (!runner.acquire())
        return 0; // another runner shows the reminders
    QObject::connect(&runner, &ostrel::ReminderRunner::finished, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    runner.start();
    return app.exec();
}
