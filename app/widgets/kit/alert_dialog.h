#pragma once

// The content of a plain dialog: a title, a body text (or widget) and a row of action
// buttons at the end. Open it with OverlayHost::showDialog<T>; addAnswer buttons close the
// dialog with their answer, addAction buttons run what they are given.
// Keys: "alert-dialog-title", "alert-dialog-body"; each action takes the key it is given.

#include "app/widgets/kit/modal_overlay.h"

#include <QWidget>

#include <functional>

class QBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ostrel {

class AlertDialog : public QWidget {
    Q_OBJECT
public:
    enum class ActionKind { text, filled, outlined };

    explicit AlertDialog(const QString &title, const QString &body = {}, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QLabel *bodyLabel() const { return m_body; }
    // Adds a widget under the body text (a form, a list of choices).
    void addBodyWidget(QWidget *widget);

    QPushButton *addAction(const QString &text, const QString &key, ActionKind kind,
                           std::function<void()> onPressed);

    template <class T>
    QPushButton *addAnswer(const QString &text, const QString &key, T answer, ActionKind kind = ActionKind::text)
    {
        return addAction(text, key, kind, [this, answer]() { closeOverlay(this, answer); });
    }

private:
    QLabel *m_title = nullptr;
    QLabel *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QBoxLayout *m_actions = nullptr;
};

} // namespace ostrel
