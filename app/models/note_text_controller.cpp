/*
 * Couples a QTextDocument holding a note's text with the style spans over it. Text changes,
 * whether typed into the document or made by setValue, reach onContentsChange, which compares them
 * with m_lastText, shifts the spans with the typing style and emits spansChanged, textChanged and
 * valueChanged. applyToSelection restyles the selection without touching the text, raising
 * m_applying meanwhile so the change handler ignores it; drawnSpans caches its result until text
 * or spans change.
 */
#include "app/models/note_text_controller.h"

#include "app/models/drawn_spans.h"
#include "app/models/note_spans.h"
#include "app/models/note_text_document.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <algorithm>
#include <limits>

namespace ostrel {

namespace {

// The range of text drawn differently by two lists of drawn spans over the same text, or
// an empty range when they draw alike.
std::pair<int, int> differingRange(const QList<NoteSpan> &before, const QList<NoteSpan> &after)
{
    const qsizetype common = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < common && before[head] == after[head])
        ++head;
    if (head == before.size() && head == after.size())
        return {0, 0};
    qsizetype tail = 0;
    // The tail stops where the head ends so the two never count a span twice.
    while (tail < common - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    int from = std::numeric_limits<int>::max();
    int to = 0;
    // Before [0,3),[5,8) and after [0,3),[5,9) give head 1, tail 0 and range [5,9).
    for (const QList<NoteSpan> *list : {&before, &after}) {
        for (qsizetype i = head; i < list->size() - tail; ++i) {
            from = std::min(from, (*list)[i].start);
            to = std::max(to, (*list)[i].end);
        }
    }
    return {from, to};
}

} // namespace

NoteTextController::NoteTextController(const QString &text, const QList<NoteSpan> &spans, QObject *parent)
    : QObject(parent), m_document(new QTextDocument(this))
{
    // QTextDocument reports contentsChange only once it has a layout.
    m_document->documentLayout();
    const NoteTextWithSpans canonical = canonicalNoteText(text, spans);
    m_document->setPlainText(canonical.text);
    m_lastText = noteTextOf(*m_document);
    m_spans = canonical.spans;
    // The edit tracker: connected before anyone else can listen.
    connect(m_document, &QTextDocument::contentsChange, this, &NoteTextController::onContentsChange);
}

NoteTextController::~NoteTextController()
{
    disconnect(m_document, nullptr, this, nullptr);
}

TextSelection NoteTextController::selection() const
{
    if (m_selection.isNull())
        return {};
    return {m_selection.anchor(), m_selection.position()};
}

void NoteTextController::setSelection(TextSelection selection)
{
    const TextSelection before = this->selection();
    if (!selection.isValid()) {
        m_selection = QTextCursor();
    } else {
        const int length = int(m_lastText.size());
        if (m_selection.isNull())
            m_selection = QTextCursor(m_document);
        m_selection.setPosition(std::clamp(selection.base, 0, length));
        // The anchor is set first and the position then moved with KeepAnchor, so an extent before
        // the base keeps a backward selection.
        m_selection.setPosition(std::clamp(selection.extent, 0, length), QTextCursor::KeepAnchor);
    }
    if (this->selection() == before)
        return;
    emit selectionSet();
    emit valueChanged();
}

void NoteTextController::setValue(const QString &text, TextSelection selection)
{
    const QString wanted = canonicalNoteText(text, {}).text;
    const TextEditRange edit = findTextEdit(wanted, m_lastText);
    // Only the changed middle is replaced, not the whole text, so spans outside it keep their
    // places when onContentsChange shifts them; "abc" to "abXc" inserts "X" at 2.
    if (edit.oldEnd > edit.start || edit.newEnd > edit.start) {
        QTextCursor cursor(m_document);
        cursor.beginEditBlock();
        cursor.setPosition(edit.start);
        cursor.setPosition(edit.oldEnd, QTextCursor::KeepAnchor);
        if (cursor.hasSelection())
            cursor.removeSelectedText();
        if (edit.newEnd > edit.start)
            cursor.insertText(wanted.mid(edit.start, edit.newEnd - edit.start));
        cursor.endEditBlock();
    }
    setSelection(selection);
}

void NoteTextController::applyToSelection(const StyleChange &change)
{
    const TextSelection selection = this->selection();
    const int start = selection.start();
    const int end = selection.end();

    NoteStyle style = m_typingStyle;
    if (change.underline)
        style.underline = *change.underline;
    if (change.clearColor)
        style.colorValue.reset();
    else if (change.colorValue)
        style.colorValue = change.colorValue;

    // Without a non-empty selection only the typing style changes, for the text typed next.
    if (start >= 0 && end >= 0 && start != end) {
        const QList<NoteSpan> drawnBefore = drawnSpans();
        m_typingStyle = style;
        m_applying = true;
        m_spans = applyStyleToRange(m_lastText, m_spans, start, end, change.underline, change.colorValue,
                                    change.clearColor);
        m_drawn.reset();
        // Drawn spans before and after are compared so spansChanged covers only what draws
        // differently, and is not emitted when nothing does.
        const auto [from, to] = differingRange(drawnBefore, drawnSpans());
        if (from < to)
            emit spansChanged(from, to);
        m_applying = false;
        // Text and selection are as they were, so listeners hear nothing.
        return;
    }
    m_typingStyle = style;
    emit valueChanged();
}

const QList<NoteSpan> &NoteTextController::drawnSpans() const
{
    if (!m_drawn)
        m_drawn = ostrel::drawnSpans(m_lastText, m_spans);
    return *m_drawn;
}

void NoteTextController::onContentsChange(int position, int charsRemoved, int charsAdded)
{
    if (m_applying)
        return;
    // Drawing (the highlighter's formats) reports the text it touched as changed.
    if (charsRemoved == charsAdded && m_document->characterCount() - 1 == m_lastText.size() &&
        textUnchangedIn(position, charsAdded))
        return;
    const QString text = noteTextOf(*m_document);
    if (text == m_lastText)
        return;
    const TextEditRange edit = findTextEdit(text, m_lastText);
    // Spans are shifted before m_lastText is replaced, since the shift needs both texts.
    m_spans = shiftSpansForEdit(text, m_lastText, m_typingStyle, m_spans);
    m_lastText = text;
    m_drawn.reset();
    // The range is at least one unit wide, so a pure deletion still reports [start, start + 1).
    emit spansChanged(edit.start, std::max(edit.newEnd, edit.start + 1));
    emit textChanged();
    emit valueChanged();
}

bool NoteTextController::textUnchangedIn(int position, int length) const
{
    const int end = std::min(position + length, int(m_lastText.size()));
    for (int i = std::max(position, 0); i < end; ++i) {
        QChar c = m_document->characterAt(i);
        // The document stores line breaks as paragraph or line separators, so they are mapped back
        // to newlines before comparing.
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
        if (c != m_lastText.at(i))
            return false;
    }
    return true;
}

} // namespace ostrel
