#pragma once

// A text-size step on a long page costs what its visible part costs. Each widget lays its
// text out again on a font change (a label shapes its text three times for its size hints),
// so a page of hundreds of labels spent most of a step's frame on rows scrolled out of sight.
// While a hold lasts, the font-change event of a widget that is shown but lies wholly outside
// its window's visible area (scrolled away, clipped by a parent) is held back: the widget has
// its new font at once, and it measures and lays out again on later turns, a few milliseconds
// at a time after the frame, or as soon as it is painted or shown, whichever comes first.
// A scrolled page keeps the row at its top in place through the step and the later turns.

#include "app/theme/scroll_anchor.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace ostrel {

class DeferredFontChanges : public QObject {
public:
    // Holds back off-screen widgets' font changes while it lives; held-back ones are handed
    // on from one frame later.
    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        QPointer<DeferredFontChanges> m_owner;
    };

    // Whether some widget has not yet had its held-back font change.
    static bool pending();
    // Hands every held-back font change on now.
    static void flush();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit DeferredFontChanges(QObject *app);
    static DeferredFontChanges *instance(bool create);

    void hold(QWidget *widget);
    bool take(QWidget *widget);
    void deliver(QWidget *widget);
    // Orders the held changes by how far their widgets lie out of sight, the nearest first,
    // so that rows a short scroll away are ready soonest; drops the stale ones.
    void nearestFirst();
    // The widget's and its ancestors' held changes, outermost first.
    void deliverAround(QWidget *widget);
    void deliverSome();
    // Without a hold: goes on on the next turn while some remain, else stops watching.
    void settle(int nextTurnMs);

    int m_holds = 0;
    QHash<QWidget *, QPointer<QWidget>> m_held;
    QList<QWidget *> m_order; // the order they are handed on in
    QList<ScrollAnchor> m_anchors; // the scrolled pages in sight while a hold lasts
    QTimer m_turn;
};

} // namespace ostrel
