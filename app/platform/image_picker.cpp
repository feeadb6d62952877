#include "app/platform/image_picker.h"

#include "app/core/completion.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

#include <utility>

namespace ostrel {

namespace {

// Closes the dialog when the window it belongs to closes, or the app quits: a dialog left
// open would keep the app from ending.
class CloseWithWindow : public QObject {
public:
    CloseWithWindow(QFileDialog *dialog, QWidget *window) : QObject(dialog), m_dialog(dialog)
    {
        if (window)
            window->installEventFilter(this);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { m_dialog->reject(); });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            m_dialog->reject();
        return false;
    }

private:
    QFileDialog *m_dialog;
};

class DesktopImagePicker : public ImagePicker {
public:
    QCoro::Task<std::optional<QString>> pickImage(QWidget *parent) override
    {
        // One dialog at a time: a second ask brings the open one to the front.
        if (m_open) {
            m_open->raise();
            m_open->activateWindow();
            co_return std::nullopt;
        }
        Completion<std::optional<QString>> chosen;
        QWidget *window = parent ? parent->window() : nullptr;
        auto *dialog = new QFileDialog(window);
        m_open = dialog;
        dialog->setObjectName(QStringLiteral("image-picker"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setNameFilter(nameFilter());
        // Not modal: a window blocked by a modal dialog never hears the desktop ask it to
        // close, and then the app could not be closed while the dialog is open. It stays above
        // its window, and goes when that window closes.
        dialog->setWindowModality(Qt::NonModal);
        new CloseWithWindow(dialog, window);
        QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                         [chosen](const QString &path) mutable { chosen.complete(path); });
        // Cancelled, closed, or gone with its window: nothing chosen. After fileSelected this
        // changes nothing.
        QObject::connect(dialog, &QObject::destroyed, qApp,
                         [chosen]() mutable { chosen.complete(std::nullopt); });
        QObject::connect(dialog, &QDialog::finished, dialog,
                         [chosen](int) mutable { chosen.complete(std::nullopt); });
        dialog->show();
        std::optional<QString> path = co_await chosen;
        co_return path;
    }

private:
    QPointer<QFileDialog> m_open;
};

ImagePicker *installedPicker = nullptr;

} // namespace

QString ImagePicker::nameFilter()
{
    return QStringLiteral("Images (*.jpg *.jpeg *.png *.bmp *.webp *.gif *.tif *.tiff *.apng)");
}

ImagePicker &ImagePicker::instance()
{
    static DesktopImagePicker desktop;
    return installedPicker ? *installedPicker : desktop;
}

ImagePicker *ImagePicker::setInstance(ImagePicker *picker)
{
    return std::exchange(installedPicker, picker);
}

} // namespace ostrel
