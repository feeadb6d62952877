#pragma once

// One destination of the home screen's navigation, keyed "nav-" + the tab's name: an icon in
// a pill that shows the selection, with its label below (rail and bottom bar) or as its
// tooltip only (compact rail). Its text follows the app's text scale up to 1.3, and in the rail
// no further than its longest word fits the rail's width. It takes the focus by Tab only and
// shows it with a ring; Space and Return press it.

#include "app/screens/home/home_tab.h"
#include "app/widgets/kit/kit_button.h"

namespace ostrel {

struct ThemeData;

class NavDestinationButton : public KitButton {
    Q_OBJECT
public:
    enum class Mode { rail, compact, bar };
    static constexpr double kMaxTextScale = 1.3;
    static constexpr int kRailLabelWidth = 80;

    NavDestinationButton(const HomeDestination &destination, Mode mode, QWidget *parent = nullptr);

    HomeTab tab() const { return m_destination.tab; }
    Mode mode() const { return m_mode; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // A new label (another UI language).
    void setDestination(const HomeDestination &destination);

    // The label as it is drawn, one entry a line (none in the compact rail).
    QStringList labelLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont labelFont() const;
    double labelScale() const;
    int labelLineHeight() const;
    int railLabelLines() const;
    QRect indicatorRect() const;
    void refresh();

    HomeDestination m_destination;
    Mode m_mode;
    bool m_selected = false;
};

} // namespace ostrel
