#pragma once

// A row of segments of which exactly one is selected: a click or Left/Right on a focused
// segment selects another, and the selection can never be emptied. The selected segment is
// filled, without a check mark. Each segment is a checkable button with its label as text,
// keyed by the control's objectName, "-" and its value ("drawer-theme-dark").
//
//   auto *theme = new SegmentedControl(QStringLiteral("drawer-theme"));
//   theme->addSegment(QStringLiteral("system"), copy.themeSystem());
//   theme->setSelected(QStringLiteral("system"));
//   connect(theme, &SegmentedControl::chosen, this, [](const QString &value) { ... });

#include "app/widgets/kit/kit_button.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;

namespace ostrel {

class SegmentButton : public KitButton {
    Q_OBJECT
public:
    SegmentButton(const QString &value, const QString &text, QWidget *parent = nullptr);

    QString value() const { return m_value; }
    bool isFirst = false; // the first draws no divider before it

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void nextCheckState() override;

private:
    QString m_value;
};

class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedControl(const QString &key, QWidget *parent = nullptr);

    // Adds a segment at the end. The first one added is selected until setSelected says otherwise.
    SegmentButton *addSegment(const QString &value, const QString &text);
    void setText(const QString &value, const QString &text);
    // Shows `value` as selected without emitting chosen; an unknown value changes nothing.
    void setSelected(const QString &value);
    QString selected() const;
    QList<SegmentButton *> segments() const { return m_segments; }
    SegmentButton *segment(const QString &value) const;

signals:
    // The user chose another segment.
    void chosen(const QString &value);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void select(SegmentButton *segment, bool byUser);

    QHBoxLayout *m_row = nullptr;
    QList<SegmentButton *> m_segments;
};

} // namespace ostrel
