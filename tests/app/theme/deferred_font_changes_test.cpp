/*
 * Checks that applying a theme with a new text scale gives every widget the new font at once. The
 * re-measuring of rows is left to DeferredFontChanges to finish later, and pending() reports work
 * still left. Each test starts from a window showing the top of a long scrolled page that has
 * settled at scale 1.0. Rows in view, rows scrolled to and rows painted before their turn must be
 * measured in time, and the row at the top of the view must keep its place.
 */
#include "app/theme/app_fonts.h"
#include "app/theme/deferred_font_changes.h"
#include "app/theme/theme_applier.h"

#include "tests/support/run_task.h"
#include "tests/support/screenshots.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace ostrel;
using ostrel::test::drainEvents;
using ostrel::test::saveScreenshot;
using ostrel::test::waitUntil;

namespace {

// 200 rows make the page far taller than the 300 px window, so most rows are out of sight.
constexpr int kRows = 200;
// A scale of 20/18, about 1.11, as if an 18 px base grew to 20 px.
constexpr double kLarger = 20.0 / 18;

// A window that shows the top of a long page of labels.
class DeferredFontChangesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadAppFonts(); }

    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        auto *layout = new QVBoxLayout(window.get());
        scroll = new QScrollArea(window.get());
        scroll->setWidgetResizable(true);
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        for (int i = 0; i < kRows; ++i) {
            rows.append(new QLabel(QStringLiteral("%1 In the beginning, God created the heavens and the earth.").arg(i), page));
            column->addWidget(rows.back());
        }
        scroll->setWidget(page);
        layout->addWidget(scroll);
        ThemeApplier::apply(window.get(), AppTheme::lightTheme(), 1.0);
        window->show();
        settle();
    }

    // The window goes first. Any deferred work is then finished, and the application-wide style
    // sheet, palette and font are reset, so the next test starts from the defaults.
    void TearDown() override
    {
        window.reset();
        DeferredFontChanges::flush();
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
        QApplication::setFont(QFont());
    }

    static void settle()
    {
        // Waits for the deferred work to run out, then processes any events still queued.
        ASSERT_TRUE(waitUntil([] { return !DeferredFontChanges::pending(); }));
        drainEvents();
    }

    // What a label with this one's text and font measures when made afresh.
    static QSize freshHint(const QLabel *label)
    {
        // A label that was never shown has no earlier measure, so its size hint is the reference
        // for what the row should now report.
        QLabel fresh(label->text());
        fresh.setFont(label->font());
        return fresh.sizeHint();
    }

    std::unique_ptr<QWidget> window;
    QScrollArea *scroll = nullptr;
    QList<QLabel *> rows;
};

} // namespace

TEST_F(DeferredFontChangesTest, EveryRowHasTheNewFontAtOnceAndItsNewSizeAfterTheFrame)
{
    const QFont before = rows.front()->font();
    ThemeApplier::apply(window.get(), AppTheme::lightTheme(), kLarger);
    const QFont larger = QApplication::font();
    ASSERT_NE(larger, before);
    for (QLabel *row : std::as_const(rows))
        ASSERT_EQ(row->font(), larger) << row->text().toStdString();
    EXPECT_EQ(rows.front()->sizeHint(), freshHint(rows.front())); // in sight: measured in the step
    delete rows.takeLast(); // one that goes before its turn

    settle();
    for (QLabel *row : std::as_const(rows)) {
        // After settling, every remaining row has been re-measured and laid out at its new height,
        // including rows far below the view.
        ASSERT_EQ(row->sizeHint(), freshHint(row)) << row->text().toStdString();
        EXPECT_EQ(row->height(), row->sizeHint().height());
    }
}

TEST_F(DeferredFontChangesTest, RowScrolledToBeforeItsTurnMeasuresBeforeItIsDrawn)
{
    // Last on the page, a frameless text view: only its viewport is ever painted.
    auto *view = new QPlainTextEdit(QStringLiteral("A note"));
    view->setFrameShape(QFrame::NoFrame);
    view->setFixedHeight(80);
    scroll->widget()->layout()->addWidget(view);
    settle();

    ThemeApplier::apply(window.get(), AppTheme::lightTheme(), kLarger);
    QLabel *last = rows.back();
    scroll->ensureWidgetVisible(view);
    window->repaint(); // no event-loop turn between: only the paint can have measured them
    EXPECT_EQ(last->sizeHint(), freshHint(last));
    // The text view's document takes the new application font too.
    EXPECT_EQ(view->document()->defaultFont(), QApplication::font());
}

TEST_F(DeferredFontChangesTest, RowAtTheTopStaysInPlaceWhileRowsAboveTakeTheirNewSize)
{
    // Above the rows, a banner whose height follows the scale at once (not by its font).
    auto *banner = new QWidget;
    // The banner is 100 px at scale 1.0 and qRound(111.1) = 111 px at kLarger. The rows above top
    // therefore shift as well as change size.
    TextScaleScope::depend(banner, [banner](const TextScale &scale) { banner->setFixedHeight(qRound(100 * scale.factor)); });
    qobject_cast<QVBoxLayout *>(scroll->widget()->layout())->insertWidget(0, banner);
    drainEvents();
    QLabel *top = rows[kRows / 2];
    scroll->verticalScrollBar()->setValue(top->y());
    drainEvents();
    ASSERT_EQ(top->mapTo(scroll->viewport(), QPoint(0, 0)).y(), 0);
    saveScreenshot(window.get(), "long_page_scrolled");

    for (double scale : {kLarger, 1.0}) {
        SCOPED_TRACE(scale);
        ThemeApplier::apply(window.get(), AppTheme::lightTheme(), scale);
        // Handles only pending layout requests. The screenshot and the check then show the first
        // frame, before the deferred work runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QString name = scale == 1.0 ? "long_page_smaller" : "long_page_larger";
        saveScreenshot(window.get(), name + "_first_frame");
        EXPECT_EQ(top->mapTo(scroll->viewport(), QPoint(0, 0)).y(), 0);
        settle();
        saveScreenshot(window.get(), name + "_settled");
        EXPECT_EQ(rows.front()->sizeHint(), freshHint(rows.front()));
        EXPECT_EQ(top->mapTo(scroll->viewport(), QPoint(0, 0)).y(), 0);
    }
}
