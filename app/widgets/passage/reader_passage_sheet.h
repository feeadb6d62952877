#pragma once

// The passage panel in the reader's modal bottom sheet, on narrow windows. The body
// ("reader-passage-sheet") is as high as passageSheetHeight says for the window's height and
// the on-screen keyboard, and stands that far above the keyboard. A chosen chapter closes the
// sheet (answering a PassageChoice) and then reports the choice; the close button closes it
// without one. A back request while the chapter grid shows turns back to the book list instead
// of closing; the next one closes.

#include "app/widgets/passage/reader_passage_panel.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace ostrel {

class ModalOverlay;

struct PassageChoice {
    BookMeta book;
    int chapter = 0;
};

class ReaderPassageSheet : public QWidget {
    Q_OBJECT
public:
    ReaderPassageSheet(QString bookId, int chapter, ReaderPassagePanel::OnSelected onSelected,
                       BibleService *bible, QWidget *parent = nullptr);

    // Opens the sheet over the window of `from` as the reader does: allowed the window's
    // height, with a drag handle.
    static ModalOverlay *open(QWidget *from, QString bookId, int chapter, ReaderPassagePanel::OnSelected onSelected,
                              BibleService *bible);

    ReaderPassagePanel *panel() const { return m_panel; }
    QWidget *body() const { return m_body; }
    bool showingChapters() const { return m_showingChapters; }
    bool closing() const { return m_closing; }
    // The body's height by the rule, for the window it is in now.
    double bodyHeight() const { return m_height; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(const BookMeta &book, int chapter);
    void close();
    bool allowBack();
    void fitToWindow();

    ReaderPassagePanel::OnSelected m_onSelected;
    QVBoxLayout *m_layout;
    QWidget *m_body;
    ReaderPassagePanel *m_panel;
    QPointer<QWidget> m_window;
    double m_height = 0;
    double m_keyboard = 0;
    bool m_showingChapters = false;
    bool m_closing = false;
    bool m_keyboardPlaced = false;
};

} // namespace ostrel
