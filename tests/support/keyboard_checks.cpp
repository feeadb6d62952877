/*
 * Drives widgets with real key events and compares grabbed images. walkTab sends Tab to whatever
 * holds the focus and drains events after each press. buttonsDeafToReturn sends a Return press and
 * release straight to each focusable button, with a filter on its parent catching what the button
 * lets pass. findRing compares two images of one control and looks for one changed colour along
 * all four sides.
 */
#include "tests/support/keyboard_checks.h"

#include "app/theme/focus_ring.h"
#include "tests/support/run_task.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace ostrel::test {

namespace {

int distance(QRgb a, QRgb b)
{
    // The largest change of any one channel; e.g. (10,20,30) against (50,25,30) gives 40, which
    // the checks below do not count as changed.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

QRgb mostFrequent(const QHash<QRgb, int> &counts)
{
    // Among equal counts, whichever comes first in hash order wins; an empty hash gives 0.
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return best;
}

} // namespace

QList<QWidget *> walkTab(int presses, bool forward)
{
    QList<QWidget *> out;
    for (int i = 0; i < presses; ++i) {
        QWidget *focus = QApplication::focusWidget();
        // Stops early when nothing holds the focus, so the list can be shorter than presses.
        if (!focus)
            break;
        QTest::keyClick(focus, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        drainEvents();
        // Can be null when the focus leaves the application's widgets.
        out.append(QApplication::focusWidget());
    }
    return out;
}

QStringList keysOf(const QList<QWidget *> &widgets)
{
    QStringList keys;
    for (const QWidget *widget : widgets) {
        if (!widget)
            keys << QStringLiteral("<none>");
        else
            keys << (widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                    : widget->objectName());
    }
    return keys;
}

namespace {

// Stands between a button and its parent: a key the button leaves stops here, and is seen.
class KeyCatcher : public QObject {
public:
    bool reached = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        // Only a press marks the key as reached; the release is swallowed too so it goes no
        // further.
        reached = reached || event->type() == QEvent::KeyPress;
        event->accept();
        return true;
    }
};

} // namespace

std::string buttonsDeafToReturn(QWidget *root)
{
    QStringList deaf;
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        // Skips buttons hidden within the window, disabled, or not reachable by Tab.
        if (!button->isVisibleTo(root->window()) || !button->isEnabled() || !(button->focusPolicy() & Qt::TabFocus))
            continue;
        KeyCatcher catcher;
        button->parentWidget()->installEventFilter(&catcher);
        // The checked state is put back afterwards, so a toggle button ends as it was.
        const bool blocked = button->blockSignals(true);
        const bool checked = button->isChecked();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(button, &release);
        button->setChecked(checked);
        button->blockSignals(blocked);
        button->parentWidget()->removeEventFilter(&catcher);
        // A press that reached the parent is one the button did not take.
        if (catcher.reached)
            deaf << keysOf({button});
    }
    return deaf.join(QLatin1Char(' ')).toStdString();
}

QImage lookOf(QWidget *control)
{
    QWidget *window = control->window();
    // Grabs the window's area rather than the widget alone, so what is painted around and over the
    // control shows as on screen.
    const QRect area(control->mapTo(window, QPoint()), control->size());
    return window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

RingCheck findRing(const QImage &rest, const QImage &focused)
{
    RingCheck check;
    if (rest.size() != focused.size() || rest.isNull()) {
        check.why = QStringLiteral("the two looks differ in size");
        return check;
    }
    const QImage a = rest.convertToFormat(QImage::Format_RGB32);
    const QImage b = focused.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> changedTo;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            // A pixel counts as changed only when a channel moved by more than 40; the count is by
            // its focused colour.
            if (distance(a.pixel(x, y), b.pixel(x, y)) > 40)
                ++changedTo[b.pixel(x, y)];
        }
    }
    if (changedTo.isEmpty()) {
        check.why = QStringLiteral("the focus changes nothing");
        return check;
    }
    const QRgb ring = mostFrequent(changedTo);
    // The ring's pixels, by side: within a band along each edge.
    const int band = std::max(8, std::min(b.width(), b.height()) / 4);
    int top = 0, bottom = 0, left = 0, right = 0;
    QHash<QRgb, int> under;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            // Ring pixels are changed pixels within 8 per channel of the ring colour, which takes
            // in shaded edges.
            if (distance(a.pixel(x, y), b.pixel(x, y)) <= 40 || distance(b.pixel(x, y), ring) > 8)
                continue;
            // The resting colour under the ring, so contrast is judged against what the ring
            // covers.
            ++under[a.pixel(x, y)];
            // A corner pixel counts for two sides, and on a control narrower than two bands a
            // pixel can count for opposite sides.
            top += y < band;
            bottom += y >= b.height() - band;
            left += x < band;
            right += x >= b.width() - band;
        }
    }
    check.color = QColor(ring);
    check.under = QColor(mostFrequent(under));
    check.contrast = contrastRatio(check.color, check.under);
    const int least = std::min({top, bottom, left, right});
    // At least 4 ring pixels are needed on each side.
    check.drawn = least >= 4;
    if (!check.drawn)
        check.why = QStringLiteral("ring pixels by side: top %1, bottom %2, left %3, right %4")
                        .arg(top)
                        .arg(bottom)
                        .arg(left)
                        .arg(right);
    return check;
}

} // namespace ostrel::test
