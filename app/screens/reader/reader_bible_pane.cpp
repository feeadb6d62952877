/*
 * Builds the reader's Bible pane: the translation panel's area on top, and below it a stacked
 * layout showing one of three states. The caller switches between them with showLoading,
 * showFailed and showColumns. The chapter columns and the failure label are made here, and their
 * texts follow the current copy.
 */
#include "app/screens/reader/reader_bible_pane.h"

#include "app/l10n/app_copy_scope.h"
#include "app/screens/reader/translation_panel.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/kit/progress_spinner.h"

#include <QLabel>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace ostrel {

namespace {

// A spinner that shows at once would flash on every chapter turn: it waits this long.
constexpr std::chrono::milliseconds kSpinnerDelay{150};

} // namespace

ReaderBiblePane::ReaderBiblePane(std::function<TranslationPanel *()> makePanel, ChapterColumns::Operations operations,
                                 bool reducedMotion, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reader-bible-pane"));
    auto *pane = new QVBoxLayout(this);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(0);
    // The translation panel starts closed: it is made when first opened.
    m_panelArea = new TranslationPanelArea(std::move(makePanel), reducedMotion, this);
    pane->addWidget(m_panelArea);
    // Widgets are added to m_states in the order loading, failed, columns, which gives the indices
    // 0, 1 and 2 used by the show methods.
    auto *states = new QWidget(this);
    m_states = new QStackedLayout(states);
    auto *loading = new QWidget(states);
    loading->setObjectName(QStringLiteral("reader-loading"));
    auto *loadingLayout = new QVBoxLayout(loading);
    m_spinner = new ProgressSpinner(36, 3.5, loading);
    // The spinner waits 150 ms before it appears, so a chapter that loads quickly never shows it.
    m_spinner->setDelay(kSpinnerDelay);
    loadingLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_failed = new QLabel(states);
    m_failed->setObjectName(QStringLiteral("reader-chapter-failed"));
    m_failed->setAlignment(Qt::AlignCenter);
    m_failed->setWordWrap(true);
    m_failed->setMargin(24);
    followTextStyle(
        m_failed,
        [](const ThemeData &theme) { return theme.text.bodyLarge.copyWith({}, {}, theme.colors.onSurfaceVariant); });
    m_failed->setText(AppCopyScope::of(this).chapterFailed());
    // The message is set once now and again on every change of copy, with the label as the
    // dependent.
    AppCopyScope::depend(m_failed, [this](const AppCopy &copy) { m_failed->setText(copy.chapterFailed()); });
    m_columns = new ChapterColumns(std::move(operations), states);
    // Each line step of the vertical scroll bar moves the chapter by 40.
    m_columns->verticalScrollBar()->setSingleStep(40);
    // Like the failure message, the number cells' tooltip is set now and whenever the copy
    // changes.
    m_columns->setNumberCellToolTip(AppCopyScope::of(this).verseKeys());
    AppCopyScope::depend(m_columns, [this](const AppCopy &copy) { m_columns->setNumberCellToolTip(copy.verseKeys()); });
    m_states->addWidget(loading);
    m_states->addWidget(m_failed);
    m_states->addWidget(m_columns);
    // Stretch 1 gives the states all the height the panel area leaves.
    pane->addWidget(states, 1);
}

void ReaderBiblePane::showLoading()
{
    // Index 0 is the loading page with its delayed spinner.
    m_states->setCurrentIndex(0);
}

void ReaderBiblePane::showFailed()
{
    m_states->setCurrentIndex(1);
}

void ReaderBiblePane::showColumns()
{
    // Index 2 is the chapter columns, the last one added.
    m_states->setCurrentIndex(2);
}

} // namespace ostrel
