/*
 * Picks and runs the share sheet. instance returns the sheet a test installed, or else one desktop
 * sheet made on first use. The desktop sheet starts the mail program detached with the text and
 * attachments. Failing that, it puts the text on the clipboard and, when there are files, awaits
 * the folder opener. The opener's Completion is settled by the started program's exit, a failed
 * start, or a timer.
 */
#include "app/platform/share_sheet.h"

#include "app/core/debug_log.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <utility>

namespace ostrel {

namespace {
ShareSheet *installedSheet = nullptr;
} // namespace

ShareSheet &ShareSheet::instance()
{
    static DesktopShareSheet desktop;
    return installedSheet ? *installedSheet : desktop;
}

ShareSheet *ShareSheet::setInstance(ShareSheet *sheet)
{
    return std::exchange(installedSheet, sheet);
}

DesktopShareSheet::DesktopShareSheet(QString mailProgram, OpenFolder openFolder)
    : m_mailProgram(std::move(mailProgram)), m_openFolder(std::move(openFolder))
{
    // With no opener given, folders go to xdg-open with the default wait.
    if (!m_openFolder)
        m_openFolder = folderOpener(QStringLiteral("xdg-open"));
}

QStringList DesktopShareSheet::mailArguments(const QString &text, const QList<ShareFile> &files)
{
    QStringList arguments;
    for (const ShareFile &file : files)
        arguments << QStringLiteral("--attach") << file.path;
    // The text comes last, after every pair: two files give --attach a --attach b --body text.
    arguments << QStringLiteral("--body") << text;
    return arguments;
}

DesktopShareSheet::OpenFolder DesktopShareSheet::folderOpener(QString program, std::chrono::milliseconds wait)
{
    return [program = std::move(program), wait](const QString &folder) {
        Completion<bool> opened;
        const QString found = QStandardPaths::findExecutable(program);
        if (found.isEmpty()) {
            opened.complete(false);
            return opened;
        }
        // Owned by the application while it runs: a program that keeps running is left alone
        // (its messages go to our log).
        auto *process = new QProcess(QCoreApplication::instance());
        process->setProgram(found);
        process->setArguments({folder});
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        QObject::connect(process, &QProcess::finished, process,
                         [opened, process](int code, QProcess::ExitStatus status) mutable {
                             opened.complete(status == QProcess::NormalExit && code == 0);
                             process->deleteLater();
                         });
        QObject::connect(process, &QProcess::errorOccurred, process, [opened, process](QProcess::ProcessError error) mutable {
            // Only a failed start answers here; a crash still emits finished, which answers no.
            if (error != QProcess::FailedToStart)
                return;
            opened.complete(false);
            process->deleteLater();
        });
        // After `wait`, a program still running counts as having shown the folder; with the
        // process as context, the timer does not fire once the process is deleted.
        QTimer::singleShot(wait, process, [opened]() mutable { opened.complete(true); });
        process->start();
        return opened;
    };
}

QCoro::Task<ShareResult> DesktopShareSheet::share(QString text, QList<ShareFile> files)
{
    const QString program = QStandardPaths::findExecutable(m_mailProgram);
    // Success means only that the program started; how it fares afterwards is not awaited.
    if (!program.isEmpty() && QProcess::startDetached(program, mailArguments(text, files)))
        co_return ShareResult{ShareResult::Way::handedOver, {}, false};

    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        co_return ShareResult{ShareResult::Way::failed, {}, false};
    clipboard->setText(text);
    if (files.isEmpty())
        co_return ShareResult{ShareResult::Way::copied, {}, false};
    // Only the first file's folder is opened, whatever folders the other files are in.
    const QString folder = QFileInfo(files.first().path).absolutePath();
    const Completion<bool> opening = m_openFolder(folder);
    const bool opened = co_await opening;
    if (!opened)
        debugLog(QStringLiteral("Share: no program opened the folder ") + folder);
    co_return ShareResult{ShareResult::Way::copied, folder, opened};
}

} // namespace ostrel
