#pragma once

// The picture of a placed photo: its Base64 data decoded strictly (anything that is not
// valid Base64 is an error, where QByteArray::fromBase64 would skip it) and then as an image.

#include <QImage>
#include <QString>

namespace ostrel {

// The image, or a null image when the data is not valid Base64 or not a readable image.
QImage decodeNotePhoto(const QString &dataBase64);

} // namespace ostrel
