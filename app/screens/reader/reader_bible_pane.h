#pragma once

// The reader's Bible pane: the translation panel's area over the chapter, which is a spinner
// while loading (shown after a short delay, so a quick chapter turn does not flash it), the
// failure message, or the columns.

#include "app/screens/reader/chapter_columns.h"

#include <QWidget>

#include <functional>

class QLabel;
class QStackedLayout;

namespace ostrel {

class ProgressSpinner;
class TranslationPanel;
class TranslationPanelArea;

class ReaderBiblePane : public QWidget {
    Q_OBJECT
public:
    // `makePanel` makes the translation panel when it is first opened.
    ReaderBiblePane(std::function<TranslationPanel *()> makePanel, ChapterColumns::Operations operations,
                    bool reducedMotion, QWidget *parent);

    ChapterColumns *columns() const { return m_columns; }
    TranslationPanelArea *panelArea() const { return m_panelArea; }

    void showLoading();
    void showFailed();
    void showColumns();

private:
    TranslationPanelArea *m_panelArea = nullptr;
    QStackedLayout *m_states = nullptr;
    ProgressSpinner *m_spinner = nullptr;
    QLabel *m_failed = nullptr;
    ChapterColumns *m_columns = nullptr;
};

} // namespace ostrel
