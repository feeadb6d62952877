#pragma once

// Hands a text and files to another program to send them on. Code shares only through
// ShareSheet::instance(); tests put a recording one in its place
// (tests/support/recording_share_sheet.h).
//
// The desktop's sheet gives the text and the files to the desktop's mail program (xdg-email,
// started with an argument list, never through a shell). Where there is none it puts the text
// on the clipboard and opens the folder of the files, and says so, so the caller can tell the
// user what happened.

#include <QList>
#include <QString>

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
    QString folder; // the files' folder, with `copied`
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;

    virtual ShareResult share(const QString &text, const QList<ShareFile> &files) = 0;

    // The sheet in use: the desktop's unless a test set another.
    static ShareSheet &instance();
    // Puts `sheet` in place (nullptr: the desktop's again) and returns the previous one.
    static ShareSheet *setInstance(ShareSheet *sheet);
};

class DesktopShareSheet : public ShareSheet {
public:
    using OpenFolder = std::function<bool(const QString &folder)>;

    // `mailProgram`: a name looked up on PATH, or a path. `openFolder`: shows a folder in the
    // file manager (the desktop's when none).
    explicit DesktopShareSheet(QString mailProgram = QStringLiteral("xdg-email"), OpenFolder openFolder = {});

    ShareResult share(const QString &text, const QList<ShareFile> &files) override;

    // The mail program's arguments: each file after "--attach", then the text after "--body".
    static QStringList mailArguments(const QString &text, const QList<ShareFile> &files);

private:
    QString m_mailProgram;
    OpenFolder m_openFolder;
};

} // namespace ostrel
