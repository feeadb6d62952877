/*
 * Turns stored Base64 text into an image; empty text, bad Base64 or unreadable image data each
 * give a null image.
 */
#include "app/widgets/note/note_photo_image.h"

#include <QByteArray>

namespace ostrel {

QImage decodeNotePhoto(const QString &dataBase64)
{
    if (dataBase64.isEmpty())
        return {};
    const auto decoded =
        QByteArray::fromBase64Encoding(dataBase64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    return QImage::fromData(*decoded);
}

} // namespace ostrel
