#pragma once

// The A− and A+ buttons that step the active profile's reading size down or up the ladder.
// They follow the profile service in place; a press saves without waiting, and the whole
// app's text scale follows from the profile's notification.

#include <QPointer>
#include <QWidget>

class QToolButton;

namespace ostrel {

class ProfileService;

class TextScaleButtons : public QWidget {
    Q_OBJECT
public:
    explicit TextScaleButtons(ProfileService *profiles, QWidget *parent = nullptr);

    // The active profile's font size, or the base size without data.
    double currentSize() const;

private:
    void refresh();
    void sizeUpLabel(double textScale);
    void step(int direction);

    QPointer<ProfileService> m_profiles;
    QToolButton *m_down;
    QToolButton *m_up;
};

} // namespace ostrel
