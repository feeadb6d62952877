/*
 * Holds a single 24-hour QTimeEdit in an alert dialog. OK, and Return or Enter in the field, go to
 * accept, which commits the typed text and closes the overlay with the time; Cancel dismisses it.
 * show builds a picker and hands it to the overlay host of the given widget, whose task answers
 * the result.
 */
#include "app/widgets/kit/time_picker.h"

#include "app/theme/theme_roles.h"
#include "app/widget_tree/focused_wheel.h"
#include "app/widgets/kit/overlay_host.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimeEdit>

namespace ostrel {

TimePicker::TimePicker(QTime initial, const Texts &texts, QWidget *parent) : AlertDialog(texts.title, {}, parent)
{
    setObjectName(QStringLiteral("time-picker"));
    // An invalid initial time opens at 00:00.
    m_field = new QTimeEdit(initial.isValid() ? initial : QTime(0, 0), this);
    m_field->setObjectName(QStringLiteral("time-picker-field"));
    m_field->setDisplayFormat(QStringLiteral("HH:mm"));
    // With wrapping, stepping up from hour 23 gives 00, and down from minute 00 gives 59.
    m_field->setWrapping(true);
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    m_field->setCurrentSection(QDateTimeEdit::HourSection);
    m_field->setMinimumHeight(64);
    takeWheelOnlyWhenFocused(m_field);
    setTextStyleRole(m_field, TextStyleRole::headlineLarge);
    m_field->installEventFilter(this);
    addBodyWidget(m_field);

    addAction(texts.cancel, QStringLiteral("time-picker-cancel"), ActionKind::text, [this] { dismissOverlay(this); });
    addAction(texts.ok, QStringLiteral("time-picker-ok"), ActionKind::filled, [this] { accept(); });
    // The overlay gives the keys to the field: ready to type the hour, Tab reaches the buttons.
    setFocusProxy(m_field);
}

QTime TimePicker::time() const
{
    return m_field->time();
}

void TimePicker::accept()
{
    // Commits a half-typed entry first, so time() reads what the field shows.
    m_field->interpretText();
    closeOverlay(this, time());
}

bool TimePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Caught in the filter before the field handles the key, so Return closes with the time.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return AlertDialog::eventFilter(watched, event);
}

QCoro::Task<std::optional<QTime>> TimePicker::show(QWidget *over, QTime initial, Texts texts)
{
    OverlayHost *host = OverlayHost::of(over);
    auto *picker = new TimePicker(initial, texts);
    DialogOptions options;
    options.objectName = QStringLiteral("time-picker-dialog");
    options.maxWidth = 360;
    return host->showDialog<QTime>(picker, options);
}

} // namespace ostrel
