#pragma once

// What a list page shows when it has nothing to list: an icon (64, #7D8797), 16 below it a
// title (18, medium weight), 8 below that a centred body text in the theme's muted text
// colour, and optionally 24 below that a button. Centred in the page, and scrolled when the
// page is too short for it.
//
// Keys: "empty-state-title", "empty-state-body"; the button takes the key it is given.

#include <QScrollArea>

class QLabel;
class QPushButton;

namespace ostrel {

class EmptyState : public QScrollArea {
    Q_OBJECT
public:
    EmptyState(const QString &icon, QWidget *parent = nullptr);

    void setTexts(const QString &title, const QString &body);
    // A button under the texts (its look as a filled button); made on the first call.
    QPushButton *setButton(const QString &key, const QString &icon, const QString &label);

    QLabel *titleLabel() const { return m_title; }
    QLabel *bodyLabel() const { return m_body; }
    QPushButton *button() const { return m_button; }

private:
    QWidget *m_column;
    QLabel *m_title;
    QLabel *m_body;
    QPushButton *m_button = nullptr;
};

} // namespace ostrel
