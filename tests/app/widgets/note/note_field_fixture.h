#pragma once

// A note text field on a controller in a shown window, typed into with the keyboard, and
// what its layout draws at a position.

#include "app/models/note_text_controller.h"
#include "app/widgets/note/note_text_field.h"
#include "tests/app/widgets/kit/kit_fixture.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace ostrel::test {

inline NoteSpan underlined(int start, int end) { return {start, end, true, std::nullopt, std::nullopt}; }
inline NoteSpan colored(int start, int end, qint64 color) { return {start, end, false, color, std::nullopt}; }

class NoteFieldTest : public KitTest {
protected:
    void open(const QString &text, const QList<NoteSpan> &spans = {})
    {
        delete field;
        delete controller;
        controller = new NoteTextController(text, spans, window);
        field = new NoteTextField(controller, baseStyle(), window);
        field->setObjectName("note-body");
        field->setGeometry(0, 0, 600, 400);
        field->show();
        field->setFocus();
        drainEvents();
    }

    TextStyle baseStyle() const { return makeTextStyle(18, 400, themeOf(window).colors.onSurface, 1.6); }

    // The caret at `position`, as the arrow keys put it there.
    void caretTo(int position)
    {
        QTest::keyClick(field, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < position; ++i)
            QTest::keyClick(field, Qt::Key_Right);
    }

    // Selects [start, end) with Shift and the arrow keys.
    void select(int start, int end)
    {
        caretTo(start);
        for (int i = start; i < end; ++i)
            QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
    }

    // The format the field's layout draws the character at `position` with.
    QTextCharFormat drawnAt(int position) const
    {
        const QTextBlock block = controller->document()->findBlock(position);
        const int offset = position - block.position();
        QTextCharFormat found;
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            if (range.start <= offset && offset < range.start + range.length)
                found = range.format;
        }
        return found;
    }

    // How many layout formats cover `position` (the drawing sets at most one).
    int formatsAt(int position) const
    {
        const QTextBlock block = controller->document()->findBlock(position);
        const int offset = position - block.position();
        int count = 0;
        for (const QTextLayout::FormatRange &range : block.layout()->formats())
            count += range.start <= offset && offset < range.start + range.length;
        return count;
    }

    NoteTextController *controller = nullptr;
    NoteTextField *field = nullptr;
};

} // namespace ostrel::test
