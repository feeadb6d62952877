#pragma once

// The text field of a note: a plain-text QTextEdit on a NoteTextController's document, in a
// base text style, with the controller's spans drawn over it. The caret and selection the
// user makes go to the controller; a selection a host sets comes back to the caret. Tab and
// Shift+Tab move the focus on and back; they type nothing.

#include "app/theme/text_style.h"

#include <QPointer>
#include <QTextBlockFormat>
#include <QTextEdit>

namespace ostrel {

class NoteSpanHighlighter;
class NoteTextController;

class NoteTextField : public QTextEdit {
    Q_OBJECT
public:
    static constexpr double kPadding = 16;
    static constexpr int kCaretWidth = 2;

    NoteTextField(NoteTextController *controller, const TextStyle &baseStyle, QWidget *parent = nullptr);

    NoteTextController *controller() const { return m_controller; }
    const TextStyle &baseStyle() const { return m_baseStyle; }
    void setBaseStyle(const TextStyle &style);

    // The base style's size at the app's text scale, and its line height factor (1.6 when
    // the style has none).
    double scaledFontSize() const;
    double lineHeightFactor() const;

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    void applyLook();
    void applyLineHeight(const QTextBlockFormat &format);
    void pushSelection();
    void pullSelection();

    QPointer<NoteTextController> m_controller;
    NoteSpanHighlighter *m_highlighter;
    TextStyle m_baseStyle;
    double m_textScale = 1.0;
    QTextBlockFormat m_appliedBlockFormat;
    bool m_syncing = false;
};

} // namespace ostrel
