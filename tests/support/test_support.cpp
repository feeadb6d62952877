/*
 * Helpers shared by tests: an event pump that runs posted and pending events for a given time, a
 * log capture that collects debug lines while it lives, and a screenshot writer that saves a
 * widget's image only when the environment names a folder.
 */
#include "tests/support/run_task.h"
#include "tests/support/log_capture.h"
#include "tests/support/screenshots.h"

#include <QDir>
#include <QElapsedTimer>
#include <QWidget>

namespace ostrel::test {

void drainEvents(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // Runs at least once, even for 0 ms.
    do {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (timer.elapsed() < milliseconds);
    // A last pass handles what the final loop pass left pending.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

LogCapture::LogCapture()
{
    // Collects each debug line until the destructor clears the sink.
    setDebugLogSink([this](const QString &line) { m_lines.append(line); });
}

LogCapture::~LogCapture()
{
    setDebugLogSink({});
}

bool LogCapture::contains(const QString &fragment) const
{
    for (const QString &line : m_lines) {
        if (line.contains(fragment))
            return true;
    }
    return false;
}

bool saveScreenshot(QWidget *widget, const QString &name)
{
    const QByteArray folder = qgetenv("OSTREL_SCREENSHOTS");
    if (folder.isEmpty() || !widget)
        return false;
    QDir dir(QString::fromLocal8Bit(folder));
    // Creates a missing folder; returns false when that fails or when the PNG cannot be saved.
    if (!dir.exists() && !dir.mkpath(QStringLiteral(".")))
        return false;
    return widget->grab().save(dir.filePath(name + QStringLiteral(".png")), "PNG");
}

} // namespace ostrel::test
