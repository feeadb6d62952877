#pragma once

// The reading tab's page ("reading-chart"): how much of the Bible the active profile has read.
// A summary card for the whole Bible ("chart-summary"), a hint, then the Old and the New
// Testament (each only when the index has books of it) with a row per book ("chart-book-" +
// book id). A book's row opens its sheet (book_sheet.h); a chapter chosen there opens the
// reader on this page's stack. A spinner shows until the Bible index has loaded. Everything
// follows read marks changed anywhere, in place, and the current translation.
//
// Keys besides: the spinner "chart-loading", the sections "chart-old-testament" and
// "chart-new-testament" with their headings "chart-section-title" and "chart-section-percent",
// in the summary "chart-summary-percent" and "chart-summary-progress", the sheet
// "chart-book-sheet".

#include "app/models/bible_index.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace ostrel {

class PageStack;
class BibleService;
class ChartBookRow;
class ChartProgressBar;
class PageAppBar;
class ProfileService;
class ReadingChartSession;
struct ScreenServices;

class ReadingChartScreen : public QWidget {
    Q_OBJECT
public:
    // Works on `services`, which outlive it, and hands them on to the readers opened here.
    explicit ReadingChartScreen(const ScreenServices &services, QWidget *parent = nullptr);

    const ScreenServices &services() const { return m_services; }
    ReadingChartSession *session() const { return m_session; }
    ChartBookRow *bookRow(const QString &bookId) const { return m_rows.value(bookId); }

    // Opens the book's sheet; a chapter chosen there opens in the reader.
    QCoro::Task<> openBook(QString bookId);

private:
    struct Section {
        QWidget *box = nullptr;
        QLabel *title = nullptr;
        QLabel *percent = nullptr;
        QVBoxLayout *rows = nullptr;
    };

    Section makeSection(const QString &key);
    void rebuild();
    void refresh(const QSet<QString> &bookIds);
    void refreshTotals();
    void retranslate();
    void openReader(PageStack *stack, const QString &bookId, int chapter);

    const ScreenServices &m_services;
    ReadingChartSession *m_session;
    PageAppBar *m_bar;
    QStackedWidget *m_body;
    QWidget *m_chart;
    QLabel *m_summaryTitle;
    QLabel *m_summaryPercent;
    ChartProgressBar *m_summaryBar;
    QLabel *m_summaryProgress;
    QLabel *m_hint;
    Section m_old;
    Section m_new;
    QHash<QString, ChartBookRow *> m_rows;
};

} // namespace ostrel
