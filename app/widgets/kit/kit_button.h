#pragma once

// The kit's buttons: what every button-like control of the app does on top of Qt's.
// - Return and Enter click a focused button, as Space does (Qt's buttons take Space alone, a
//   push button Return only inside a dialog). A held key clicks once.
// - hovered() says whether the mouse is over it, and it repaints as the mouse comes and goes.
// - PushButton also draws the shared focus ring (focus_ring.h) while it has the focus; the
//   style sheet gives ToolButton its ring.
//
//   class ChapterCell : public KitButton { Q_OBJECT ... };  // a button that paints itself
//   auto *save = new PushButton(copy.save(), bar);          // Qt's button, the kit's keys
//
// PushButton and ToolButton add no meta-object of their own: the style sheet's rules for
// exact QPushButton and QToolButton still apply to them.

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

class QPainter;

namespace ostrel {

// Return or Enter, with no modifier but the keypad's: the keys that click a focused button
// besides Space.
bool isClickKey(const QKeyEvent *event);

template <class Button>
class KitButtonBase : public Button {
public:
    using Button::Button;

    bool hovered() const { return m_hovered; }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (isClickKey(event)) {
            event->accept();
            if (!event->isAutoRepeat())
                this->click();
            return;
        }
        Button::keyPressEvent(event);
    }
    void enterEvent(QEnterEvent *event) override
    {
        Button::enterEvent(event);
        setHovered(true);
    }
    void leaveEvent(QEvent *event) override
    {
        Button::leaveEvent(event);
        setHovered(false);
    }
    void hideEvent(QHideEvent *event) override
    {
        // A hidden button gets no leave event: it must not come back shaded.
        Button::hideEvent(event);
        m_hovered = false;
    }

private:
    void setHovered(bool hovered)
    {
        if (hovered == m_hovered)
            return;
        m_hovered = hovered;
        this->update();
    }

    bool m_hovered = false;
};

using KitButton = KitButtonBase<QAbstractButton>;
using ToolButton = KitButtonBase<QToolButton>;

// Draws the focus ring of a push button in its role's shape: inside the edge in the primary
// colour, or, on a filled button, a little further in and in the colour drawn on the fill.
void drawPushButtonFocusRing(QPainter *painter, const QPushButton *button);

class PushButton : public KitButtonBase<QPushButton> {
public:
    using KitButtonBase<QPushButton>::KitButtonBase;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ostrel
