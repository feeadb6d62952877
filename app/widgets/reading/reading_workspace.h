#pragma once

// The reader's Bible text and its note pane sharing the window: side by side (5 : 6) on large
// windows, stacked on small ones, with a thin bar over the note pane that toggles the Bible
// and closes the note (rules in reading_layout.h). The layout follows the workspace's size and
// the keyboard scope.
//
// Both panes are the host's widgets, given once: a switch between the layouts only moves
// them, so the note pane keeps its text, undo, ink and tool.
//
// Keys: the workspace "readingWorkspace", the wrapped Bible pane "readingBiblePane", the
// wrapped note pane "readingNotesPane"; the bar's "readingBibleToggle" and "readingNoteClose".

#include "app/widgets/reading/reading_workspace_bar.h"

#include <QWidget>

#include <functional>

namespace ostrel {

class ReadingWorkspace : public QWidget {
    Q_OBJECT
public:
    using Labels = ReadingWorkspaceBar::Labels;

    struct Actions {
        std::function<void()> onToggleBible;
        std::function<void()> onClose;
    };

    // Takes both panes as its children.
    ReadingWorkspace(QWidget *bible, QWidget *notes, bool bibleVisible, Labels labels, Actions actions,
                     QWidget *parent = nullptr);

    void setBibleVisible(bool visible);
    void setLabels(const Labels &labels);
    // Puts another note pane in the note pane's place and returns the one it replaces, which
    // stays the caller's to remove.
    QWidget *replaceNotes(QWidget *notes);

    bool bibleVisible() const { return m_bibleVisible; }
    bool isSideBySide() const { return m_sideBySide; }
    QWidget *bible() const { return m_bible; }
    QWidget *notes() const { return m_notes; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();

    QWidget *m_bible;
    QWidget *m_notes;
    QWidget *m_biblePane;
    QWidget *m_notesPane;
    QWidget *m_divider;
    ReadingWorkspaceBar *m_bar;
    bool m_bibleVisible;
    bool m_sideBySide = true;
};

} // namespace ostrel
