#pragma once

// One modal sheet or dialog over its window: a dimmed barrier over the whole window and a
// panel holding the caller's content. Opened by OverlayHost; the content closes it with
// closeOverlay(this, answer) or dismissOverlay(this). Back requests (Esc, Alt+Left, the
// Back key, the mouse's back button, a tap on the barrier when allowed, dragging a sheet
// down) ask the content's back guard first, so a sheet or dialog can refuse to close.
//
// Content with a focus proxy gets the keys when it opens; otherwise the overlay takes them.
//
// Keys of the parts: the overlay (barrier) takes the options' objectName ("modal-sheet",
// "modal-dialog" unless given), its panel that name + "-panel", a sheet's drag handle that
// name + "-handle".

#include "app/core/completion.h"
#include "app/widgets/kit/answer.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QFrame;

namespace ostrel {

// A sheet the user sizes by dragging: it starts at `initial` of the window's height and follows
// the drag between `min` and `max`, staying where it is let go (no snapping); let go at `min`
// or below, it closes.
struct SheetSizes {
    double initial = 0.7;
    double min = 0.25;
    double max = 0.95;
};

struct SheetOptions {
    QString objectName = QStringLiteral("modal-sheet");
    bool showDragHandle = true;
    bool enableDrag = true;                 // dragging the sheet down asks to close it
    bool scrollControlled = false;          // may take the window's height; else at most 9/16 of it
    bool barrierDismissible = true;         // a tap beside the sheet asks to close it
    std::optional<double> cornerRadius;     // top corners; the theme's when none
    int maxWidth = 640;
    std::optional<SheetSizes> sizes;        // none: as tall as its content wants
};

struct DialogOptions {
    QString objectName = QStringLiteral("modal-dialog");
    bool barrierDismissible = true;         // a tap beside the dialog asks to close it
    int minWidth = 280;
    int maxWidth = 560;
};

class ModalPanel;

class ModalOverlay : public QWidget {
    Q_OBJECT
public:
    enum class Kind { sheet, dialog };

    // The sheet or dialog that holds the widget, or nullptr.
    static ModalOverlay *of(const QWidget *inside);

    static ModalOverlay *openSheet(QWidget *window, QWidget *content, const SheetOptions &options);
    static ModalOverlay *openDialog(QWidget *window, QWidget *content, const DialogOptions &options);

    Kind kind() const { return m_kind; }
    QWidget *content() const { return m_content; }
    QFrame *panel() const;
    bool isClosed() const { return m_closed; }
    // Completes when the overlay closes: with an answer, or none.
    Completion<Answer> answer() const { return m_answer; }

    // A back request: asks the content's guard, then closes without an answer.
    // Returns whether it closed.
    bool requestClose();
    // Closes now, without asking the guard.
    void closeWith(std::any answer);
    void dismiss();

    void layoutPanel();
    // A sized sheet's height as a share of the window's; 0 for other overlays.
    double sheetExtent() const { return m_sheet.sizes ? m_extent : 0; }

    ~ModalOverlay() override;

signals:
    void finished();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class ModalPanel;
    ModalOverlay(QWidget *window, QWidget *content, Kind kind, const QString &name, bool barrierDismissible);
    void present();
    void finish(Answer answer);
    void setDragOffset(int offset);
    void setExtent(double extent);

    Kind m_kind;
    QWidget *m_content = nullptr;
    ModalPanel *m_panel = nullptr;
    bool m_barrierDismissible = true;
    bool m_barrierPressed = false;
    bool m_closed = false;
    SheetOptions m_sheet;
    DialogOptions m_dialog;
    int m_dragOffset = 0;
    double m_extent = 0;
    QPointer<QWidget> m_focusBefore;
    Completion<Answer> m_answer;
};

// The sheet or dialog that holds `inside` closes with the answer. False when there is none.
template <class T>
bool closeOverlay(QWidget *inside, T answer)
{
    ModalOverlay *overlay = ModalOverlay::of(inside);
    if (!overlay)
        return false;
    overlay->closeWith(std::any(std::move(answer)));
    return true;
}

// The sheet or dialog that holds `inside` closes without an answer.
bool dismissOverlay(QWidget *inside);

} // namespace ostrel
