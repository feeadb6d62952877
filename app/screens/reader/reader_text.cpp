/*
 * Keeps a widget's font and text colours tied to a text style picked from the theme in force, at
 * the user's text scale held under a cap. followReaderText creates a follower parented to the
 * widget, so it is deleted with it. The follower applies the style once at once, then again
 * whenever the theme or the text scale at the widget changes.
 */
#include "app/screens/reader/reader_text.h"

#include "app/theme/text_scale_scope.h"
#include "app/theme/theme_applier.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace ostrel {

namespace {

class ReaderTextFollower : public QObject {
public:
    ReaderTextFollower(QWidget *widget, PickTextStyle pick, double maxScale)
        : QObject(widget), m_widget(widget), m_pick(std::move(pick)), m_maxScale(maxScale)
    {
        // The follower can be destroyed with its widget while the callbacks stay registered; the
        // guarded pointer then reads null and the refresh is skipped.
        QPointer<ReaderTextFollower> self(this);
        ThemeScope::depend(widget, [self](const ThemeData &) {
            if (self)
                self->refresh();
        });
        TextScaleScope::depend(widget, [self](const TextScale &) {
            if (self)
                self->refresh();
        });
        refresh();
    }

    void refresh()
    {
        const TextStyle style = m_pick(themeOf(m_widget));
        // With a user scale of 1.5 and a cap of 1.2 the font is built at 1.2; a cap of 1.0 keeps
        // the text unscaled.
        const QFont font = style.font(cappedTextScale(m_widget, m_maxScale));
        // Setting only on a real difference avoids needless font and palette change events on
        // every theme or scale notification.
        if (m_widget->font() != font)
            m_widget->setFont(font);
        QPalette palette = m_widget->palette();
        // Only the active and inactive groups get the style's colour; the disabled group keeps its
        // own.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::WindowText, style.qcolor());
            palette.setColor(group, QPalette::ButtonText, style.qcolor());
            palette.setColor(group, QPalette::Text, style.qcolor());
        }
        if (palette != m_widget->palette())
            m_widget->setPalette(palette);
    }

private:
    QWidget *m_widget;
    PickTextStyle m_pick;
    double m_maxScale;
};

} // namespace

double cappedTextScale(const QWidget *widget, double maxScale)
{
    return std::min(textScaleOf(widget), maxScale);
}

void followReaderText(QWidget *widget, PickTextStyle pick, double maxScale)
{
    new ReaderTextFollower(widget, std::move(pick), maxScale);
}

} // namespace ostrel
