#include "app/platform/image_picker.h"

#include "app/core/completion.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

#include <utility>

namespace ostrel {

namespace {

class DesktopImagePicker : public ImagePicker {
public:
    QCoro::Task<std::optional<QString>> pickImage(QWidget *parent) override
    {
        Completion<std::optional<QString>> chosen;
        auto *dialog = new QFileDialog(parent ? parent->window() : nullptr);
        dialog->setObjectName(QStringLiteral("image-picker"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setNameFilter(nameFilter());
        QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                         [chosen](const QString &path) mutable { chosen.complete(path); });
        // Cancelled, closed, or gone with its window: nothing chosen. After fileSelected this
        // changes nothing.
        QObject::connect(dialog, &QObject::destroyed, qApp,
                         [chosen]() mutable { chosen.complete(std::nullopt); });
        QObject::connect(dialog, &QDialog::finished, dialog,
                         [chosen](int) mutable { chosen.complete(std::nullopt); });
        dialog->open();
        std::optional<QString> path = co_await chosen;
        co_return path;
    }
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
