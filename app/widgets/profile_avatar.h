#pragma once

// A profile's avatar: a circle in the profile's colour holding the first character of its
// name in upper case, white and semi-bold, or "?" for an empty name (avatar_look). Profile
// selection and My page show it.

#include "app/models/avatar_look.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace ostrel {

class ProfileAvatar : public QWidget {
    Q_OBJECT
public:
    // A circle of `radius` logical pixels; the letter is `letterSize` logical pixels high
    // (before the text scale).
    ProfileAvatar(double radius, double letterSize, QWidget *parent = nullptr);

    void setProfile(const QString &name, const std::optional<QString> &colorText);
    QString initial() const { return m_initial; }
    QColor color() const { return m_color; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_radius;
    double m_letterSize;
    QString m_initial = QStringLiteral("?");
    QColor m_color;
};

} // namespace ostrel
