#pragma once

// A photo placed on a note page, at its position and size in page widths. While editable it
// moves when dragged and resizes by a round handle just outside its bottom-right corner
// (no side below 0.18 page widths); the end of a drag reports the moved or resized photo.
// Data that does not decode shows a placeholder; the photo still moves and keeps its data.
//
// Keys: the box "note-photo-" + id, the handle "note-photo-handle-" + id. The handle reaches
// past the box, so it is a sibling of the box on the page (kept above it), where it can
// be grabbed in full.

#include "app/models/note_photo.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace ostrel {

class PlacedNotePhoto : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinSize = 0.18;   // page widths
    static constexpr int kHandleDiameter = 18;
    static constexpr int kHandleOverhang = 8;  // past the box's right and bottom edges
    static constexpr qint64 kBackground = 0xFFE8E4DC;
    static constexpr qint64 kLockedBorder = 0x33000000;

    PlacedNotePhoto(const NotePhoto &photo, double pageWidth, bool editable,
                    std::function<void(const NotePhoto &)> onChanged, QWidget *parent = nullptr);
    ~PlacedNotePhoto() override;

    const NotePhoto &photo() const { return m_photo; }
    // The photo as the drag in progress places it, if one is.
    const std::optional<NotePhoto> &draft() const { return m_draft; }
    bool hasImage() const { return !m_image.isNull(); }
    bool isEditable() const { return m_editable; }
    QWidget *handle() const { return m_handle; }

    void setPhoto(const NotePhoto &photo);
    void setPageWidth(double pageWidth);
    void setEditable(bool editable);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Drag { none, move, resize };

    void place();
    void placeHandle();
    void begin(Drag drag, QPointF globalPosition);
    void dragTo(QPointF globalPosition);
    void commit();
    double pageWidth() const;

    NotePhoto m_photo;
    double m_pageWidth;
    bool m_editable;
    std::function<void(const NotePhoto &)> m_onChanged;
    QImage m_image;
    QPixmap m_scaled;
    std::optional<NotePhoto> m_draft;
    Drag m_drag = Drag::none;
    QPointF m_lastGlobal;
    QPointer<QWidget> m_handle;
};

} // namespace ostrel
