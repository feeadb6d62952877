// The controls along the top of the reader (its app bar, and the side panel's top with the book
// list open or a chapter grid) as a new user meets them: no two side by side look the same, and
// each says where it leads.

#include "tests/app/screens/reader/reader_fixture.h"

#include "app/widgets/elided_label.h"

#include <QHash>
#include <QImage>
#include <QLabel>

#include <algorithm>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// What a control draws on its background: its pixels that differ from the colour it shows most,
// cut to where they are. Two controls with the same marks look the same.
QImage marksOf(QWidget *control)
{
    const QImage image = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    const QRgb background = std::max_element(counts.begin(), counts.end()).key();
    QImage marks(image.size(), QImage::Format_Grayscale8);
    marks.fill(0);
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int distance = std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
                                 std::abs(qBlue(p) - qBlue(background));
            if (distance > 96) {
                marks.setPixel(x, y, 255);
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return marks.copy(bounds);
}

// Whether the control shows words (its own text, or a label of its own), not an icon alone.
bool showsText(const QAbstractButton *control)
{
    if (!control->text().isEmpty())
        return true;
    const QList<QLabel *> labels = control->findChildren<QLabel *>();
    const QList<ElidedLabel *> lines = control->findChildren<ElidedLabel *>();
    return std::any_of(labels.begin(), labels.end(),
                       [](const QLabel *label) { return label->isVisible() && !label->text().isEmpty(); }) ||
           std::any_of(lines.begin(), lines.end(),
                       [](const ElidedLabel *line) { return line->isVisible() && !line->text().isEmpty(); });
}

bool lookAlike(QWidget *a, QWidget *b)
{
    const QImage ma = marksOf(a);
    const QImage mb = marksOf(b);
    if (std::abs(ma.width() - mb.width()) > 2 || std::abs(ma.height() - mb.height()) > 2)
        return false;
    int both = 0;
    int either = 0;
    for (int y = 0; y < std::min(ma.height(), mb.height()); ++y) {
        for (int x = 0; x < std::min(ma.width(), mb.width()); ++x) {
            const bool inA = qGray(ma.pixel(x, y)) > 0;
            const bool inB = qGray(mb.pixel(x, y)) > 0;
            both += inA && inB;
            either += inA || inB;
        }
    }
    return either > 0 && both >= 0.8 * either;
}

class ReaderTopControls : public ReaderTest {
protected:
    // The shown controls whose top lies in the reader's top two rows (the app bar and the side
    // panel's title bar), left to right.
    QList<QAbstractButton *> topControls() const
    {
        const int band = 2 * 48;
        QList<QAbstractButton *> controls;
        for (QAbstractButton *button : reader()->findChildren<QAbstractButton *>()) {
            const int top = button->mapTo(reader(), QPoint(0, 0)).y();
            if (button->isVisible() && !button->visibleRegion().isEmpty() && top >= 0 && top < band)
                controls.append(button);
        }
        std::sort(controls.begin(), controls.end(), [this](QAbstractButton *a, QAbstractButton *b) {
            return a->mapTo(reader(), a->rect().center()).x() < b->mapTo(reader(), b->rect().center()).x();
        });
        return controls;
    }

    void expectTellApart(const char *state)
    {
        SCOPED_TRACE(state);
        // No hover and no focus ring in what is compared: the pointer passes the top-left corner
        // (where a widget shown under the resting pointer believes it is) and leaves the bars.
        QTest::mouseMove(window, QPoint(20, 20));
        QTest::mouseMove(window, QPoint(window->width() - 30, window->height() - 30));
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        drainEvents();
        const QList<QAbstractButton *> controls = topControls();
        ASSERT_GE(controls.size(), 4);
        QStringList order;
        for (QAbstractButton *control : controls) {
            order << control->objectName();
            if (!showsText(control)) {
                EXPECT_FALSE(control->toolTip().isEmpty())
                    << control->objectName().toStdString() << " says what it does";
            }
            EXPECT_FALSE(control->accessibleName().isEmpty() && control->text().isEmpty())
                << control->objectName().toStdString() << " has a name for screen readers";
        }
        for (int i = 1; i < controls.size(); ++i) {
            QAbstractButton *left = controls[i - 1];
            QAbstractButton *right = controls[i];
            EXPECT_FALSE(lookAlike(left, right))
                << left->objectName().toStdString() << " and " << right->objectName().toStdString()
                << " look the same; in order: " << order.join(' ').toStdString();
        }
    }
};

} // namespace

TEST_F(ReaderTopControls, NoTwoSideBySideLookTheSame)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ThemeApplier::apply(window, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        open(inputs("jhn", 3), {1280, 800}, true);
        ASSERT_TRUE(key("reader-back")->isVisible());
        ASSERT_TRUE(shown("panel-back-to-books"));
        expectTellApart("wide, chapter grid beside the text");
        click(shown("panel-book-strip"));
        expectTellApart("wide, book list beside the text");
        click(key("reader-panel-toggle"));
        ASSERT_TRUE(bookListHidden());
        expectTellApart("wide, books hidden");
        window->resize(800, 600);
        expectTellApart("narrow");
        delete stack;
        stack = nullptr;
    }
}

TEST_F(ReaderTopControls, TheWaysBackSayWhereTheyLead)
{
    open(inputs("jhn", 3), {1280, 800}, true);
    EXPECT_EQ(key("reader-back")->toolTip(), "Back");
    EXPECT_EQ(key("reader-panel-toggle")->toolTip(), "Hide books");
    EXPECT_EQ(key("reader-panel-toggle")->accessibleName(), "Hide books");
    for (const char *toBooks : {"panel-book-strip", "panel-back-to-books"}) {
        EXPECT_EQ(shown(toBooks)->toolTip(), "Choose a book") << toBooks;
        EXPECT_EQ(shown(toBooks)->accessibleName(), "Choose a book") << toBooks;
    }
    click(key("reader-panel-toggle"));
    EXPECT_EQ(key("reader-panel-toggle")->accessibleName(), "Show books");
}
