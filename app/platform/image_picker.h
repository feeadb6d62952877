#pragma once

// Asks the user for one image file. Code asks only through ImagePicker::instance(); tests put
// a fake in its place (tests/support/fake_image_picker.h).
//
//   std::optional<QString> path = co_await ImagePicker::instance().pickImage(this);
//
// The desktop's picker is the open-file dialog (no nested event loop), filtered to images, and
// gives the chosen file as it is: nothing is scaled or re-encoded. One is open at a time; it
// stays above its window without blocking it, so closing the window (or quitting) still works,
// and closes the dialog first.

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace ostrel {

class ImagePicker {
public:
    virtual ~ImagePicker() = default;

    // The chosen file's path, or none when the user chose nothing. `parent` is the window the
    // dialog belongs to; the dialog goes with it.
    virtual QCoro::Task<std::optional<QString>> pickImage(QWidget *parent) = 0;

    // The dialog's one filter: "Images" for jpg, jpeg, png, bmp, webp, gif, tif, tiff and apng.
    static QString nameFilter();

    // The picker in use: the desktop's unless a test set another.
    static ImagePicker &instance();
    // Puts `picker` in place (nullptr: the desktop's again) and returns the previous one.
    static ImagePicker *setInstance(ImagePicker *picker);
};

} // namespace ostrel
