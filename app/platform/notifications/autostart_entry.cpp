/*
 * Turns a command into the Exec value of an XDG desktop entry and keeps the per-user autostart
 * entry in step with it. Each argument is quoted and escaped for the Exec command line, and the
 * joined line is escaped again as a desktop-entry string. The entry is rewritten only when its
 * bytes differ. Removal treats an entry that is already missing as done.
 */
#include "app/platform/notifications/autostart_entry.h"

#include "app/platform/notifications/atomic_file.h"
#include "app/platform/notifications/notification_error.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace ostrel {

namespace {

QString quotedArgument(const QString &argument)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c.category() == QChar::Other_Control)
            throw NotificationError(QStringLiteral("A start-up command cannot hold control characters: ") + argument);
        // Backslash-escapes the four characters that stay special inside double quotes, so the
        // argument say "hi" becomes "say \"hi\"".
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out + u'"';
}

} // namespace

QString autostartFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("autostart"));
}

QString desktopExecLine(const QStringList &command)
{
    QStringList quoted;
    for (const QString &argument : command)
        quoted.append(quotedArgument(argument));
    // The doubling below runs on the already quoted line, so an argument a\b becomes "a\\b" here
    // and "a\\\\b" in the entry.
    QString line = quoted.join(u' ');
    // The value is read as a desktop-entry string (backslashes escaped) before the quotes are
    // taken apart, and "%" starts a field code.
    line.replace(u'\\', QStringLiteral("\\\\"));
    line.replace(u'%', QStringLiteral("%%"));
    return line;
}

bool writeAutostartEntry(const QString &path, const QString &name, const QStringList &command)
{
    const QByteArray content = QStringLiteral("[Desktop Entry]\n"
                                              "Type=Application\n"
                                              "Name=%1\n"
                                              "Exec=%2\n"
                                              "NoDisplay=true\n"
                                              "X-GNOME-Autostart-enabled=true\n")
                                   .arg(name, desktopExecLine(command))
                                   .toUtf8();
    QFile existing(path);
    // A missing or unreadable entry fails the open and is written. An identical one is left
    // untouched, so a repeated schedule does not rewrite the file.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
        return false;
    writeFileAtomically(path, content);
    return true;
}

void removeAutostartEntry(const QString &path)
{
    QFile file(path);
    // An entry that is already absent counts as removed; only a failed removal of an existing file
    // throws.
    if (file.exists() && !file.remove())
        throw NotificationError(QStringLiteral("Could not remove %1: %2").arg(path, file.errorString()));
}

} // namespace ostrel
