#include "app/widgets/note/note_text_field.h"

#include "app/theme/text_format_bridge.h"
#include "app/theme/text_scale_scope.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/note/note_span_highlighter.h"
#include "app/widgets/note/note_text_controller.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace ostrel {

namespace {

constexpr double kDefaultLineHeight = 1.6;

} // namespace

NoteTextField::NoteTextField(NoteTextController *controller, const TextStyle &baseStyle, QWidget *parent)
    : QTextEdit(parent), m_controller(controller), m_highlighter(new NoteSpanHighlighter(controller, this)),
      m_baseStyle(baseStyle)
{
    setAcceptRichText(false);
    setDocument(controller->document());
    setFrameShape(QFrame::NoFrame);
    setCursorWidth(kCaretWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // Tab moves on to the next control, Shift+Tab back, as in a form's text box: a tab character
    // has no use in a note (nothing lines up by it) and would trap a keyboard user in the field.
    // Ctrl+Tab is left to the pages around, which switch their tabs with it.
    setTabChangesFocus(true);
    document()->setDocumentMargin(kPadding);

    connect(this, &QTextEdit::cursorPositionChanged, this, &NoteTextField::pushSelection);
    connect(this, &QTextEdit::selectionChanged, this, &NoteTextField::pushSelection);
    connect(controller, &NoteTextController::selectionSet, this, &NoteTextField::pullSelection);
    // The host may end the controller (and with it the document) before the field: the field
    // goes on with an empty document of its own rather than one that is gone.
    connect(controller, &QObject::destroyed, this, [this] {
        delete m_highlighter;
        m_highlighter = nullptr;
        setDocument(new QTextDocument(this));
        setReadOnly(true);
    });

    TextScaleScope::depend(this, [this](const TextScale &scale) {
        m_textScale = scale.factor;
        applyLook();
    });
    m_textScale = textScaleOf(this);
    ThemeScope::depend(this, [this](const ThemeData &) { applyLook(); });
    applyLook();
    pullSelection();
}

void NoteTextField::setBaseStyle(const TextStyle &style)
{
    if (style == m_baseStyle)
        return;
    m_baseStyle = style;
    applyLook();
}

double NoteTextField::scaledFontSize() const
{
    return m_baseStyle.size * m_textScale;
}

double NoteTextField::lineHeightFactor() const
{
    return m_baseStyle.height.value_or(kDefaultLineHeight);
}

void NoteTextField::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    pushSelection();
}

// The base style through the text-style bridge: the font, the text colour (the palette, as
// the document keeps no colour of its own) and the fixed line height of every block.
void NoteTextField::applyLook()
{
    const TextFormats formats = textFormats(m_baseStyle, m_textScale);
    if (font() != formats.font)
        setFont(formats.font);
    QPalette colors = palette();
    colors.setColor(QPalette::Text, m_baseStyle.qcolor());
    colors.setColor(QPalette::Base, Qt::transparent);
    if (colors != palette())
        setPalette(colors);
    if (m_highlighter)
        m_highlighter->setLook(m_baseStyle, themeOf(this).brightness, m_textScale);
    applyLineHeight(formats.block);
}

// Every block gets the line height, so lines are as tall as the page's height rule counts
// them. New blocks take the format of the block they are split from.
void NoteTextField::applyLineHeight(const QTextBlockFormat &format)
{
    if (format == m_appliedBlockFormat)
        return;
    m_appliedBlockFormat = format;
    QTextDocument *doc = document();
    // A look change is no edit: keep it out of the undo history.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(format);
    doc->setUndoRedoEnabled(undo);
}

void NoteTextField::pushSelection()
{
    if (m_syncing || !m_controller || !hasFocus())
        return;
    const QTextCursor cursor = textCursor();
    m_syncing = true;
    m_controller->setSelection({cursor.anchor(), cursor.position()});
    m_syncing = false;
}

void NoteTextField::pullSelection()
{
    if (m_syncing || !m_controller)
        return;
    const TextSelection selection = m_controller->selection();
    if (!selection.isValid())
        return;
    const QTextCursor current = textCursor();
    if (current.anchor() == selection.base && current.position() == selection.extent)
        return;
    QTextCursor cursor(document());
    cursor.setPosition(selection.base);
    cursor.setPosition(selection.extent, QTextCursor::KeepAnchor);
    m_syncing = true;
    setTextCursor(cursor);
    m_syncing = false;
}

} // namespace ostrel
