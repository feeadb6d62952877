#pragma once

// One reminder time on the daily-verse settings page: the time as HH:MM, which edits it when
// clicked (or Space/Return while focused), and a close button at its end that removes it.

#include "app/widgets/kit/kit_button.h"

class QLabel;
class QToolButton;

namespace ostrel {

class TimeRow : public KitButton {
    Q_OBJECT
public:
    explicit TimeRow(QWidget *parent = nullptr);

    // Keys "verse-time-" and "verse-remove-" followed by the index.
    void setIndex(int index);
    void setTime(int hour, int minute);
    void setRemoveTooltip(const QString &tooltip);

    QToolButton *removeButton() const { return m_remove; }
    QLabel *timeLabel() const { return m_time; }

    QSize sizeHint() const override;

signals:
    void removeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_time;
    QToolButton *m_remove;
};

} // namespace ostrel
