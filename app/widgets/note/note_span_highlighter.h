#pragma once

// Draws a note's spans over its text field's document: underline, colour (by the theme's
// ink rule) and stored sizes, taken from the controller's own span model and set as layout
// formats, never stored in the document (typed text would inherit them). Only the blocks
// whose drawing changed are redrawn.

#include "app/theme/text_style.h"
#include "app/widget_tree/brightness.h"

#include <QPointer>
#include <QSyntaxHighlighter>

namespace ostrel {

class NoteTextController;
struct NoteSpan;

class NoteSpanHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit NoteSpanHighlighter(NoteTextController *controller, QObject *parent = nullptr);

    // The field's base style (stored sizes are drawn in it), the theme brightness (for the ink
    // colour rule) and the app's text scale; redraws everything when one changes.
    void setLook(const TextStyle &baseStyle, Brightness brightness, double textScale);

protected:
    void highlightBlock(const QString &text) override;

private:
    void redraw(int from, int to);
    QTextCharFormat formatFor(const NoteSpan &span) const;

    QPointer<NoteTextController> m_controller;
    TextStyle m_baseStyle;
    Brightness m_brightness = Brightness::light;
    double m_textScale = 1.0;
};

} // namespace ostrel
