// The reader's bars and panel as a keyboard user meets them: Tab visits their controls in the
// order they stand and show where the focus is, and a translation panel taller than its area
// can be scrolled.

#include "tests/app/screens/reader/reader_fixture.h"

#include "app/screens/reader/translation_panel.h"

#include <QScrollBar>

#include <functional>
#include <vector>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// The keys Tab visits from the focus, until it comes back to it, one line.
std::string tabRound()
{
    QWidget *start = QApplication::focusWidget();
    QStringList visited;
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (!now || now == start)
            break;
        visited << now->objectName();
    }
    return visited.join(' ').toStdString();
}

} // namespace

TEST_F(ReaderTest, TabVisitsTheBarsInTheOrderTheyStand)
{
    ReaderInputs in = inputs("jhn", 2);
    in.translations = QStringList{"hlv", "kjv"};
    ReaderScreen *reader = open(in, {800, 600});
    click(key("translation-accordion"));
    tapVerse("3");
    ASSERT_EQ(QApplication::focusWidget(), key("reader-keys"));
    const QStringList appBar{"translation-accordion", "reader-passage", "reader-home", "reader-open-note",
                             "reader-menu"};
    const QStringList bottom{"verse-clear-selection", "verse-copy",     "verse-bookmark",    "verse-color",
                             "verse-add-note",        "bible-prev-chapter", "textScaleDown", "textScaleUp",
                             "bible-next-chapter"};
    const QStringList panel{"translation-base-hlv",   "translation-base-web", "translation-base-kjv",
                            "translation-panel-done", "translation-chip-web", "translation-chip-kjv"};
    EXPECT_EQ(tabRound(), (appBar + panel + bottom).join(' ').toStdString());

    // A new base makes new chips: they take the same place.
    click(key("translation-base-kjv"));
    waitLoaded(reader);
    ASSERT_TRUE(key("verse-actions")->isVisible()); // the selection stays
    key("reader-keys")->setFocus();
    const QStringList newPanel{"translation-base-hlv",   "translation-base-web", "translation-base-kjv",
                               "translation-panel-done", "translation-chip-hlv", "translation-chip-web"};
    EXPECT_EQ(tabRound(), (appBar + newPanel + bottom).join(' ').toStdString());
}

TEST_F(ReaderTest, ATranslationPanelTallerThanItsAreaShowsItsScrollBar)
{
    const QByteArray saved = qgetenv("OSTREL_REDUCED_MOTION");
    qputenv("OSTREL_REDUCED_MOTION", "0"); // the panel slides open
    ReaderInputs in = inputs("jhn", 1);
    in.translations = QStringList{"hlv", "kjv"};
    open(in, {800, 200});
    qputenv("OSTREL_REDUCED_MOTION", saved);
    click(key("translation-accordion"));
    auto *area = key<TranslationPanelArea>("translation-panel-area");
    ASSERT_TRUE(waitUntil([area] { return area->height() > 0; }));
    drainEvents(300); // the slide ends
    ASSERT_LT(area->height(), area->panel()->sizeHint().height());
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
}

TEST_F(ReaderTest, AControlTakenByTabShowsItHasTheFocus)
{
    open("jhn", 2, {800, 600});
    const auto showsFocus = [this](const QString &name) {
        QWidget *control = key(name);
        if (!control)
            return false;
        key("reader-keys")->setFocus();
        drainEvents();
        const QImage before = control->grab().toImage();
        control->setFocus(Qt::TabFocusReason);
        drainEvents();
        return control->grab().toImage() != before;
    };
    for (const QString name : {"translation-accordion", "reader-home", "reader-menu", "bible-prev-chapter",
                               "bible-next-chapter"})
        EXPECT_TRUE(showsFocus(name)) << name.toStdString();
    click(key("translation-accordion"));
    for (const QString name : {"translation-base-web", "translation-chip-web", "translation-panel-done"})
        EXPECT_TRUE(showsFocus(name)) << name.toStdString();
}

TEST_F(ReaderTest, ABaseChosenByKeyboardKeepsTheFocusOnItsChip)
{
    ReaderScreen *reader = open("jhn", 1, {800, 600});
    click(key("translation-accordion"));
    key("translation-base-kjv")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(key("translation-base-kjv"), Qt::Key_Space);
    waitLoaded(reader);
    ASSERT_EQ(reader->session()->openTranslations(), QStringList{"kjv"});
    // The panel made new chips for the new base; the focus stays where the user was.
    EXPECT_EQ(QApplication::focusWidget(), key("translation-base-kjv"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), key("translation-panel-done"));
}

TEST_F(ReaderTest, ABarClosedByItsOwnKeyGivesTheArrowsBack)
{
    struct Case {
        const char *name;
        std::function<void()> open;
        const char *button; // pressed with the keyboard; its bar goes away
    };
    const std::vector<Case> cases{
        {"verse actions", [this] { tapVerse("3"); }, "verse-clear-selection"},
        {"translation panel", [this] { click(key("translation-accordion")); }, "translation-panel-done"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReaderScreen *reader = open("jhn", 2, {800, 600});
        c.open();
        QWidget *button = key(c.button);
        button->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key_Space);
        // The panel slides away first.
        ASSERT_TRUE(waitUntil([button] { return !button->isVisible(); }, 2000));
        EXPECT_EQ(QApplication::focusWidget(), key("reader-keys"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        waitLoaded(reader);
        EXPECT_EQ(reader->session()->chapterNumber(), 3);
        delete stack; // the next case opens a reader of its own
    }
}
