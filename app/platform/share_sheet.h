#pragma once

// Hands a text and files to another program to send them on. Code shares only through
// ShareSheet::instance(); tests put a recording one in its place
// (tests/support/recording_share_sheet.h).
//
// The desktop's sheet gives the text and the files to the desktop's mail program (xdg-email,
// started with an argument list, never through a shell). Where there is none it puts the text
// on the clipboard and asks the desktop to open the folder of the files, and says what
// happened, so the caller can tell the user: the folder counts as opened only when the
// program asked to open it reported success (or still runs after a while: a file manager
// kept in the foreground).

#include "app/core/completion.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>

namespace ostrel {

struct ShareFile {
    QString path;
    QString mimeType; // "image/png"
};

struct ShareResult {
    enum class Way {
        handedOver, // a program took the text and the files
        copied,     // the text is on the clipboard; the files' folder was opened when there were files
        failed,     // nothing worked
    };
    Way way = Way::handedOver;
    QString folder;            // the files' folder, with `copied`
    bool folderOpened = false; // a program showed that folder
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;

    virtual QCoro::Task<ShareResult> share(QString text, QList<ShareFile> files) = 0;

    // The sheet in use: the desktop's unless a test set another.
    static ShareSheet &instance();
    // Puts `sheet` in place (nullptr: the desktop's again) and returns the previous one.
    static ShareSheet *setInstance(ShareSheet *sheet);
};

class DesktopShareSheet : public ShareSheet {
public:
    // Shows a folder in a file manager; answers whether that happened.
    using OpenFolder = std::function<Completion<bool>(const QString &folder)>;

    // A program that opened the folder and still runs after this long is taken to show it.
    static constexpr std::chrono::milliseconds kFolderWait{3000};

    // `mailProgram`: a name looked up on PATH, or a path. `openFolder`: shows a folder in the
    // file manager (the desktop's opener, xdg-open, when none).
    explicit DesktopShareSheet(QString mailProgram = QStringLiteral("xdg-email"), OpenFolder openFolder = {});

    QCoro::Task<ShareResult> share(QString text, QList<ShareFile> files) override;

    // The mail program's arguments: each file after "--attach", then the text after "--body".
    static QStringList mailArguments(const QString &text, const QList<ShareFile> &files);
    // Opens folders with `program` (a name looked up on PATH, or a path), given the folder as
    // its one argument: yes when it ends with status 0 or still runs after `wait`; no when it
    // is missing, cannot start, or ends otherwise.
    static OpenFolder folderOpener(QString program, std::chrono::milliseconds wait = kFolderWait);

private:
    QString m_mailProgram;
    OpenFolder m_openFolder;
};

} // namespace ostrel
