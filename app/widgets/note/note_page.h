#pragma once

// One page of a note as the user edits it: the typed text (a NoteTextField on the host's
// NoteTextController) and, on the same surface, ink drawn with the pen, the highlighter or
// the eraser, and photos placed on top. The page is as wide as its viewport and grows with
// its text, its ink and its photos; it scrolls vertically. It edits the ink itself and tells
// its host of every change of the ink or the photos; the host owns the note.
//
// Ink is laid out on the one ink page width of every view (Handwriting::pageWidth), so it has
// the same size and place beside the reader as in the editor; photos and text follow the
// view's own width.
//
// Pointers: a stylus (either end) draws with every tool (with the text tool as the pen, while
// the text still gets the pointer); a finger or the mouse draws only with the pen or the
// highlighter; the eraser takes every pointer. While a stylus is down other pointers draw
// nothing. Several pointers draw at once, each its own stroke.
//
// Keys: the page "ink-canvas", the text "note-body", the photos "note-photo-" + id and
// their handles "note-photo-handle-" + id.

#include "app/models/handwriting.h"
#include "app/models/note_photo.h"
#include "app/models/note_tool.h"
#include "app/theme/text_style.h"
#include "app/widgets/note/note_ink_layer.h"
#include "app/widgets/note/note_ink_rules.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <optional>

class QMouseEvent;
class QPropertyAnimation;
class QScrollBar;
class QTabletEvent;
class QTouchEvent;

namespace ostrel {

class NoteTextController;
class NoteTextField;
class PlacedNotePhoto;

class NotePage : public QScrollArea {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultInkColor = 0xFF000000;

    struct Callbacks {
        // After each stored stroke, erase and undo, with the page's ink. Required.
        std::function<void(const Handwriting &)> onInkChanged;
        // After a photo was moved or resized, with the whole list. Optional: without it the
        // photos do not move for good.
        std::function<void(const QList<NotePhoto> &)> onPhotosChanged;
    };

    // The controller stays the host's. Both hosts give the base style 18 with line height 1.6
    // in the theme's on-surface colour.
    NotePage(NoteTextController *controller, const TextStyle &baseStyle, Callbacks callbacks,
             QWidget *parent = nullptr);
    ~NotePage() override;

    // What the host gives. A new ink is loaded unless a stroke is being drawn; none, or ink
    // without a space, counts as the old pad space.
    void setInk(const std::optional<Handwriting> &ink);
    void setTool(NoteTool tool);
    void setInkColor(qint64 colorValue);
    void setPhotos(const QList<NotePhoto> &photos);
    void setBaseStyle(const TextStyle &style);

    NoteTool tool() const { return m_tool; }
    qint64 inkColor() const { return m_inkColor; }
    const QList<NotePhoto> &photos() const { return m_photos; }

    // Removes the last stored stroke and reports the ink; nothing without strokes.
    void undo();
    // The current ink: the strokes as the page shows them and their space.
    Handwriting handwriting() const { return m_handwriting; }

    NoteTextField *textField() const { return m_field; }
    QWidget *canvas() const { return m_canvas; }
    int liveStrokeCount() const { return int(m_live.size()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool drawingTool() const { return m_tool != NoteTool::text; }
    // The width of a page of ink (the same in every view), and how many of them the view spans.
    double pageWidth() const;
    double pageExtent() const;
    QPointF onCanvas(const QWidget *from, QPointF position) const;

    bool handleTablet(QTabletEvent *event);
    bool handleMouse(QMouseEvent *event);
    bool handleTouch(QTouchEvent *event);
    bool start(PointerId id, PointerKind kind, QPointF position, double pressure);
    void extend(PointerId id, QPointF position, double pressure);
    void end(PointerId id);
    LiveStroke *liveStroke(PointerId id);

    void loadInk(const std::optional<Handwriting> &ink);
    void storedInkChanged();
    void reportInk();
    void relayout();
    void syncPhotos();
    void photoChanged(int index, const NotePhoto &photo);
    void textChanged();
    void scheduleRevealCaret();
    void revealCaret();
    void scheduleFollowCaret();
    void followCaret();
    void syncScrollBar();
    void runAfterFrame(bool &pending, void (NotePage::*step)());

    QPointer<NoteTextController> m_controller;
    Callbacks m_callbacks;
    QWidget *m_canvas;
    NoteTextField *m_field;
    NoteInkLayer *m_inkLayer;
    QList<PlacedNotePhoto *> m_photoWidgets;
    QScrollBar *m_scrollBar;
    QPropertyAnimation *m_scrollAnimation;

    NoteTool m_tool = NoteTool::text;
    qint64 m_inkColor = kDefaultInkColor;
    QList<NotePhoto> m_photos;
    std::optional<std::optional<Handwriting>> m_givenInk; // outer: given at all
    Handwriting m_handwriting{{}, QStringLiteral("pad")};
    double m_lowestStored = 0;
    double m_lowestLive = 0;
    QList<LiveStroke> m_live;
    QList<PointerId> m_stylusPointers;
    bool m_revealScheduled = false;
    bool m_followScheduled = false;
};

} // namespace ostrel
