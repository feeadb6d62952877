#pragma once

// A share sheet that records what it was given, installed for its own lifetime. It copies
// each file it is given, since the caller may replace the file with the next share; `way`
// and `folderOpened` set what it answers.

#include "app/platform/share_sheet.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace ostrel::test {

class RecordingShareSheet : public ShareSheet {
public:
    struct Shared {
        QString text;
        QList<ShareFile> files;
        QList<QByteArray> contents; // each file's bytes when it was shared
    };

    RecordingShareSheet() : m_previous(ShareSheet::setInstance(this)) {}
    ~RecordingShareSheet() override { ShareSheet::setInstance(m_previous); }

    QCoro::Task<ShareResult> share(QString text, QList<ShareFile> files) override
    {
        Shared entry{text, files, {}};
        for (const ShareFile &file : files) {
            QFile reader(file.path);
            entry.contents.append(reader.open(QIODevice::ReadOnly) ? reader.readAll() : QByteArray());
        }
        shared.append(entry);
        const bool withFolder = way == ShareResult::Way::copied && !files.isEmpty();
        co_return ShareResult{way, withFolder ? QStringLiteral("/shared") : QString(), withFolder && folderOpened};
    }

    QList<Shared> shared;
    ShareResult::Way way = ShareResult::Way::handedOver;
    bool folderOpened = true;

private:
    ShareSheet *m_previous;
};

} // namespace ostrel::test
