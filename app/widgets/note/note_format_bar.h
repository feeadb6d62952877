#pragma once

// The tool bar over a note page: the tools (type, pen, highlighter, eraser), the colour
// sheet, underline, photo and undo stroke. It keeps no state of its own: the host gives it
// the typing style and the tool, and receives every command.
//
// Keys: the bar "note-toolbar"; its row "note-format-compact" when compact; the buttons
// "note-keyboard", "note-pen", "note-highlighter", "note-eraser", "note-style",
// "note-underline", "note-photo", "note-undo-ink"; in the colour sheet "note-color-clear".

#include "app/models/note_span.h"
#include "app/models/note_tool.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QScrollArea;
class QToolButton;

namespace ostrel {

class AppCopy;
class NoteStyleButton;
struct ThemeData;

class NoteFormatBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;
    static constexpr int kCompactHeight = 40;
    static constexpr int kCellWidth = 44;
    static constexpr int kIconSize = 22;

    struct Actions {
        std::function<void(NoteTool)> onTool;
        // A colour value, or none for "clear".
        std::function<void(std::optional<qint64>)> onColor;
        std::function<void()> onUnderline;
        std::function<void()> onPhoto; // none: no photo button
        std::function<void()> onUndo;
    };

    NoteFormatBar(const NoteStyle &style, NoteTool tool, bool compact, Actions actions, QWidget *parent = nullptr);

    const NoteStyle &style() const { return m_style; }
    NoteTool tool() const { return m_tool; }
    bool isCompact() const { return m_compact; }

    void setStyle(const NoteStyle &style);
    void setTool(NoteTool tool);
    void setCompact(bool compact);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QToolButton *addButton(const QString &key, const QString &icon, std::function<void()> action);
    void refresh();
    void retranslate(const AppCopy &copy);
    QCoro::Task<> showStyle();

    NoteStyle m_style;
    NoteTool m_tool;
    bool m_compact;
    Actions m_actions;

    QScrollArea *m_scroll;
    QHBoxLayout *m_row;
    QToolButton *m_keyboard;
    QToolButton *m_pen;
    QToolButton *m_highlighter;
    QToolButton *m_eraser;
    NoteStyleButton *m_styleButton;
    QToolButton *m_underline;
    QToolButton *m_photo;
    QToolButton *m_undo;
};

} // namespace ostrel
