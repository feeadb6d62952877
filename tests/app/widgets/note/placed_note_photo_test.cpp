/*
 * Tests photo decoding and the movable photo boxes a NotePage places on its canvas. A NotePhoto
 * carries an id, x, y, width and height as fractions of the canvas, and base64 image data. The
 * page shows each one as a PlacedNotePhoto with a corner handle, and the fixture records each
 * photo list the page reports in photoLists and each stroke in inks. With the text tool a box
 * moves and resizes, and one list is reported per finished drag. With a drawing tool the boxes
 * stay put but still take the pointer.
 */
#include "app/widgets/note/note_photo_image.h"
#include "app/widgets/note/placed_note_photo.h"
#include "tests/app/widgets/note/note_page_fixture.h"

#include <QBuffer>
#include <QWindow>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// A solid 40x30 PNG in base64, the form photo data is stored in.
QString pngBase64(const QColor &color)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

class PlacedPhotoTest : public NotePageTest {
protected:
    // The index-th box among the canvas's children; value() gives null when there is no such box.
    PlacedNotePhoto *photo(int index) const { return page->canvas()->findChildren<PlacedNotePhoto *>().value(index); }

    // Drags from a point of `widget` by `delta`, with the mouse.
    void drag(QWidget *widget, QPoint from, QPoint delta)
    {
        // The drag presses, moves in four equal steps and releases, with the left button held on
        // each move event.
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        const QPoint globalFrom = widget->mapToGlobal(from);
        for (int step = 1; step <= 4; ++step) {
            // Each step is a share of the total delta from the press point in global terms, mapped
            // back into the widget. The path stays correct while the widget moves under the
            // pointer; for a delta of (60,30), step 2 is (30,15).
            const QPoint global = globalFrom + delta * step / 4;
            const QPointF local = widget->mapFromGlobal(global);
            QMouseEvent move(QEvent::MouseMove, local, local, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &move);
        }
        QTest::mouseRelease(widget, Qt::LeftButton, {}, widget->mapFromGlobal(globalFrom + delta));
    }
};

} // namespace

TEST(NotePhotoImage, DecodesOnlyStrictBase64OfAnImage)
{
    // A well-formed PNG encoding is the baseline that the damaged variants below depart from.
    const QString good = pngBase64(Qt::red);
    EXPECT_FALSE(decodeNotePhoto(good).isNull());
    const struct {
        const char *what;
        QString data;
    } bad[] = {
        {"a stray character", good.left(20) + "@" + good.mid(20)},
        {"a line break", good.left(20) + "\n" + good.mid(20)},
        {"not an image", QString::fromLatin1(QByteArray("plain words").toBase64())},
        {"empty", QString()},
        {"not Latin-1", QStringLiteral("사진")},
    };
    // Each damaged form must give a null image rather than a partial decode.
    for (const auto &c : bad)
        EXPECT_TRUE(decodeNotePhoto(c.data).isNull()) << c.what;
}

TEST_F(PlacedPhotoTest, WithTheTextToolAPhotoMovesAndResizesAndSaysSo)
{
    page->setPhotos({NotePhoto{"17", 0.08, 0.2, 0.7, 0.5, pngBase64(Qt::red)}});
    auto *box = find<PlacedNotePhoto>("note-photo-17");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->hasImage());
    // The canvas is 600 across and down here: x 0.08 is 48, y 0.2 is 120, width 0.7 is 420 and
    // height 0.5 is 300.
    EXPECT_EQ(box->geometry(), QRect(48, 120, 420, 300));
    auto *handle = find<QWidget>("note-photo-handle-17");
    ASSERT_NE(handle, nullptr);
    // The 18-square handle ends 8 px past the box's bottom-right corner at (468,420).
    EXPECT_EQ(handle->geometry(), QRect(468 + 8 - 18, 420 + 8 - 18, 18, 18)) << "8 past the corner";

    // A drag of (60,30) on a 600 canvas is +0.1 and +0.05. Only the release reports a list, and it
    // keeps the id.
    drag(box, {100, 100}, {60, 30});
    ASSERT_EQ(photoLists.size(), 1);
    const NotePhoto moved = photoLists.last().first();
    EXPECT_DOUBLE_EQ(moved.x, 0.08 + 0.1);
    EXPECT_DOUBLE_EQ(moved.y, 0.2 + 0.05);
    EXPECT_EQ(moved.id, "17");
    EXPECT_EQ(box->geometry().topLeft(), QPoint(108, 150));

    // The handle is grabbed where it sticks out of the box; no side goes below 0.18.
    handle = find<QWidget>("note-photo-handle-17");
    // In handle coordinates the box corner is at (10,10), so (14,14) is outside the box. A drag
    // far up-left stops each side at 0.18.
    drag(handle, {14, 14}, {-1000, -1000});
    ASSERT_EQ(photoLists.size(), 2);
    EXPECT_DOUBLE_EQ(photoLists.last().first().width, 0.18);
    EXPECT_DOUBLE_EQ(photoLists.last().first().height, 0.18);
    EXPECT_DOUBLE_EQ(photoLists.last().first().x, moved.x) << "resizing does not move it";

    // From 0.18, +60 px is +0.1 in width only; the height stays 0.18.
    drag(find<QWidget>("note-photo-handle-17"), {9, 9}, {60, 0});
    EXPECT_DOUBLE_EQ(photoLists.last().first().width, 0.28);
    EXPECT_DOUBLE_EQ(photoLists.last().first().height, 0.18);
}

TEST_F(PlacedPhotoTest, WithADrawingToolPhotosStayAndStartNoStroke)
{
    page->setPhotos({NotePhoto{"5", 0.1, 0.1, 0.5, 0.4, pngBase64(Qt::blue)}});
    page->setTool(NoteTool::pen);
    auto *box = find<PlacedNotePhoto>("note-photo-5");
    // With a drawing tool the resize handle is hidden.
    EXPECT_FALSE(find<QWidget>("note-photo-handle-5")->isVisible());
    // Through the window, as a real pointer: it lands on the photo, which lies on top.
    QWindow *handle = window->windowHandle();
    const QPoint at = box->mapTo(window, QPoint(50, 50));
    // Events go to the QWindow so the normal hit-test picks the topmost widget, the photo box.
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    QTest::mouseMove(handle, at + QPoint(40, 20));
    QTest::mouseMove(handle, at + QPoint(80, 40));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at + QPoint(80, 40));
    drainEvents();
    EXPECT_TRUE(photoLists.isEmpty());
    EXPECT_TRUE(inks.isEmpty()) << "a pointer down on a photo draws nothing";
    // The box did not move: 0.1 of 600 is 60.
    EXPECT_EQ(box->geometry().topLeft(), QPoint(60, 60));
    const QPoint blank = page->canvas()->mapTo(window, QPoint(100, 400));
    QTest::mousePress(handle, Qt::LeftButton, {}, blank);
    QTest::mouseMove(handle, blank + QPoint(80, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, blank + QPoint(80, 0));
    drainEvents();
    EXPECT_EQ(inks.size(), 1) << "beside the photo the same drag draws";

    // Ink under a photo is hidden by it.
    page->setInk(Handwriting{{InkStroke{0xFF000000, 6, "finger", {{0.0, 0.3, 0.5}, {1.0, 0.3, 0.5}}}}, "page"});
    EXPECT_EQ(shownAt({200, 180}).rgb(), QColor(Qt::blue).rgb());
    EXPECT_EQ(shownAt({500, 180}).rgb(), QColor(Qt::black).rgb());
}

TEST_F(PlacedPhotoTest, APhotoThatDoesNotDecodeShowsAPlaceholderAndStillMoves)
{
    // The data is not valid base64, so no image loads, but the box is still made.
    page->setPhotos({NotePhoto{"9", 0.1, 0.1, 0.5, 0.4, "not base64!"}});
    auto *box = find<PlacedNotePhoto>("note-photo-9");
    EXPECT_FALSE(box->hasImage());
    const QImage shown = box->grab().toImage();
    const QColor background = QColor::fromRgba(PlacedNotePhoto::kBackground);
    EXPECT_EQ(shown.pixelColor(5, 5).rgb(), background.rgb());
    int marked = 0;
    // A 40 px run across the middle row must differ from the background somewhere.
    for (int x = shown.width() / 2 - 20; x < shown.width() / 2 + 20; ++x)
        marked += shown.pixelColor(x, shown.height() / 2).rgb() != background.rgb();
    EXPECT_GT(marked, 0) << "a placeholder icon in the middle";

    // +30 px is +0.05, so x becomes 0.15. The undecodable data is reported back unchanged.
    drag(box, {20, 20}, {30, 0});
    ASSERT_EQ(photoLists.size(), 1);
    EXPECT_DOUBLE_EQ(photoLists.last().first().x, 0.15);
    EXPECT_EQ(photoLists.last().first().dataBase64, "not base64!");
}

// Photos stored without an id all read with the same empty id: moving one must not touch
// the other.
TEST_F(PlacedPhotoTest, TwoPhotosWithoutIdsStayTwo)
{
    // Both photos carry the same empty id and differ only in place and image.
    const NotePhoto first{QString(), 0.1, 0.1, 0.3, 0.3, pngBase64(Qt::red)};
    const NotePhoto second{QString(), 0.5, 0.1, 0.3, 0.3, pngBase64(Qt::green)};
    page->setPhotos({first, second});
    ASSERT_NE(photo(1), nullptr);
    // +60 px down on the second photo gives y 0.1 + 0.1 = 0.2. The first must come back equal and
    // in place at (60,60).
    drag(photo(1), {20, 20}, {0, 60});
    ASSERT_EQ(photoLists.size(), 1);
    const QList<NotePhoto> &after = photoLists.last();
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after[0], first);
    EXPECT_DOUBLE_EQ(after[1].y, 0.2);
    EXPECT_EQ(after[1].dataBase64, second.dataBase64);
    EXPECT_EQ(photo(0)->geometry().topLeft(), QPoint(60, 60));
}

TEST_F(PlacedPhotoTest, AHostMayTakeThePhotoAwayAsItsDragEnds)
{
    // A page whose photo callback clears all photos while the drag that reported them is still
    // ending.
    NotePage::Callbacks callbacks;
    NotePage *own = nullptr;
    callbacks.onInkChanged = [](const Handwriting &) {};
    callbacks.onPhotosChanged = [&own](const QList<NotePhoto> &) { own->setPhotos({}); };
    own = new NotePage(controller, makeTextStyle(18, 400, 0xFF16213A, 1.6), callbacks);
    // replaceWidget returns the old page's layout item, which is deleted; the fixture's page is
    // not.
    delete window->layout()->replaceWidget(page, own);
    own->show();
    own->setPhotos({NotePhoto{"3", 0.1, 0.1, 0.4, 0.3, pngBase64(Qt::red)}});
    drainEvents();
    // The drag's release reports the move, and the callback removes the box being dragged.
    drag(own->canvas()->findChild<PlacedNotePhoto *>("note-photo-3"), {10, 10}, {20, 20});
    drainEvents();
    flushDeletes();
    // After the deferred deletions neither the box nor its handle remains.
    EXPECT_EQ(own->canvas()->findChild<PlacedNotePhoto *>(), nullptr);
    EXPECT_EQ(own->canvas()->findChild<QWidget *>("note-photo-handle-3"), nullptr);
    delete own;
}
