#pragma once

// The text model of a note being edited: its text (a plain-text QTextDocument that the
// note's text field edits), the selection, the style spans and the typing style.
//
// The spans follow every change of the text, whoever makes it (typing, paste, drag and
// drop, undo and redo, a committed input-method composition, a host's setValue): the
// controller's own edit tracker is the first to hear of a change, so by the time
// valueChanged() reaches a host, spans() already belongs to text(). Ctrl+Z stays: an undo is
// an edit like any other, so the text it brings back gets the typing style, as typed text
// would, and the spans after it move back.
//
// Positions and lengths count UTF-16 units; the document holds one position per unit.

#include "app/models/note_span.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTextCursor>

#include <optional>

class QTextDocument;

namespace ostrel {

// An anchored selection: base is where it started, extent where the caret is. Both -1
// when there is none (a controller that no field has placed a caret in yet).
struct TextSelection {
    int base = -1;
    int extent = -1;

    static TextSelection collapsed(int offset) { return {offset, offset}; }
    bool isValid() const { return base >= 0 && extent >= 0; }
    bool isCollapsed() const { return base == extent; }
    int start() const { return base < extent ? base : extent; }
    int end() const { return base < extent ? extent : base; }

    bool operator==(const TextSelection &) const = default;
};

// The style a command gives the selected text and then the typing style. `underline` and
// `colorValue` change only when given; clearColor removes the colour.
struct StyleChange {
    std::optional<bool> underline = {};
    std::optional<qint64> colorValue = {};
    bool clearColor = false;
};

class NoteTextController : public QObject {
    Q_OBJECT
public:
    // Line breaks are read back as the document holds them (see canonicalNoteText); the
    // spans move with them.
    explicit NoteTextController(const QString &text = {}, const QList<NoteSpan> &spans = {},
                                QObject *parent = nullptr);
    ~NoteTextController() override;

    // The document the text field edits; owned by the controller.
    QTextDocument *document() const { return m_document; }

    const QString &text() const { return m_lastText; }
    TextSelection selection() const;
    const QList<NoteSpan> &spans() const { return m_spans; }
    const NoteStyle &typingStyle() const { return m_typingStyle; }

    // Sets the selection (clamped to the text); invalid clears it.
    void setSelection(TextSelection selection);
    // Replaces the text by `text` (as one undoable edit of the part that differs) and sets
    // the selection. The spans follow as for any edit.
    void setValue(const QString &text, TextSelection selection);

    // Applies the style to the selected text and makes it the typing style; with no
    // selection, or a collapsed caret, only the typing style changes.
    void applyToSelection(const StyleChange &change);

    // The spans as drawn: normalised against the text and never overlapping (drawnSpans).
    // Kept until the spans or the text change.
    const QList<NoteSpan> &drawnSpans() const;

signals:
    // The text changed (a move of the caret or the selection is no change of the text).
    void textChanged();
    // The text or the selection changed, or a command changed only the typing style.
    void valueChanged();
    // How the text in [from, to) is drawn may have changed.
    void spansChanged(int from, int to);
    // A host (not the text field) set the selection; the field moves its caret there.
    void selectionSet();

private:
    void onContentsChange(int position, int charsRemoved, int charsAdded);
    bool textUnchangedIn(int position, int length) const;

    QTextDocument *m_document;
    QString m_lastText;
    QList<NoteSpan> m_spans;
    NoteStyle m_typingStyle;
    QTextCursor m_selection; // follows edits like the field's own cursor; null when none
    bool m_applying = false;
    mutable std::optional<QList<NoteSpan>> m_drawn;
};

} // namespace ostrel
