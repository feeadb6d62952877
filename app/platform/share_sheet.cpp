#include "app/platform/share_sheet.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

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
    if (!m_openFolder) {
        m_openFolder = [](const QString &folder) { return QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
    }
}

QStringList DesktopShareSheet::mailArguments(const QString &text, const QList<ShareFile> &files)
{
    QStringList arguments;
    for (const ShareFile &file : files)
        arguments << QStringLiteral("--attach") << file.path;
    arguments << QStringLiteral("--body") << text;
    return arguments;
}

ShareResult DesktopShareSheet::share(const QString &text, const QList<ShareFile> &files)
{
    const QString program = QStandardPaths::findExecutable(m_mailProgram);
    if (!program.isEmpty() && QProcess::startDetached(program, mailArguments(text, files)))
        return {ShareResult::Way::handedOver, {}};

    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return {ShareResult::Way::failed, {}};
    clipboard->setText(text);
    QString folder;
    if (!files.isEmpty()) {
        folder = QFileInfo(files.first().path).absolutePath();
        m_openFolder(folder);
    }
    return {ShareResult::Way::copied, folder};
}

} // namespace ostrel
