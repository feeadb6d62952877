#pragma once

// A dialog that picks a time of day with a 24-hour field (hours and minutes): typed, or
// stepped with the arrow keys and the wheel. OK (and Return) answers the time; Cancel, Esc or
// a tap beside it answers none.
// Keys: "time-picker" (the dialog's content), "time-picker-field", "time-picker-cancel",
// "time-picker-ok".
//
//   std::optional<QTime> picked = co_await TimePicker::show(this, QTime(21, 0), {title, cancel, ok});

#include "app/widgets/kit/alert_dialog.h"

#include <QCoroTask>
#include <QTime>

#include <optional>

class QTimeEdit;

namespace ostrel {

class TimePicker : public AlertDialog {
    Q_OBJECT
public:
    struct Texts {
        QString title;
        QString cancel;
        QString ok;
    };

    TimePicker(QTime initial, const Texts &texts, QWidget *parent = nullptr);

    QTimeEdit *field() const { return m_field; }
    QTime time() const;
    // Closes the dialog with the time in the field.
    void accept();

    // Shows the picker over the window of `over` and waits for its answer.
    static QCoro::Task<std::optional<QTime>> show(QWidget *over, QTime initial, Texts texts);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTimeEdit *m_field;
};

} // namespace ostrel
