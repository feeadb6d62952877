#pragma once

// The row of one highlight colour in the highlights list: a circle in the colour as the light
// theme paints highlights (whatever the theme in force, with a fine #E6DDCB border), the
// colour's name with its count ("Green (3)"), and an arrow that says whether the group is open.
// A tap opens or closes the group.
//
// Keys inside: "highlight-group-title".

#include "app/models/highlight_color.h"
#include "app/widgets/kit/tappable_row.h"

class QLabel;

namespace ostrel {

class HighlightGroupHeader : public TappableRow {
    Q_OBJECT
public:
    static constexpr qint64 kCircleBorder = 0xFFE6DDCB;
    static constexpr int kCircleSize = 24;

    explicit HighlightGroupHeader(QWidget *parent = nullptr);

    void present(HighlightColor color, const QString &title, bool expanded);
    HighlightColor color() const { return m_color; }
    bool isExpanded() const { return m_expanded; }

private:
    QWidget *m_circle;
    QLabel *m_title;
    QLabel *m_arrow;
    HighlightColor m_color = HighlightColor::yellow;
    bool m_expanded = false;
};

} // namespace ostrel
