#pragma once

// The side menu over its window: a scrim over the whole window and a panel holding the
// caller's content that slides in from the start edge (the left, or the right in a
// right-to-left layout). Opened by OverlayHost; it is awaited like the sheets and dialogs.
// Back requests (Esc, Alt+Left, the Back key, the mouse's back button) and a tap on the scrim
// ask the content's back guard and close it without an answer, so one back step closes it;
// the content closes it with closeSideMenu(this, answer) or dismissSideMenu(this).
//
//   auto *drawer = new AppDrawer(...);
//   OverlayHost::of(this)->openSideMenu(drawer);
//
// Keys: the overlay (scrim) takes the options' objectName ("side-menu" unless given), its
// panel that name + "-panel". The answer completes when the menu starts to close; the panel
// then slides out and the overlay, with its content, goes.

#include "app/core/completion.h"
#include "app/widgets/kit/answer.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <chrono>

class QFrame;
class QVariantAnimation;

namespace ostrel {

struct SideMenuOptions {
    QString objectName = QStringLiteral("side-menu");
    int width = 304;     // at most the window's width less 56
    bool animate = true; // slide in and out; off under the desktop's reduced-motion setting
};

class SideMenuOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSlideDuration{250};
    static constexpr int kMinEndGap = 56; // of scrim beside the panel, to tap

    // The side menu that holds the widget, or nullptr.
    static SideMenuOverlay *of(const QWidget *inside);

    static SideMenuOverlay *open(QWidget *window, QWidget *content, const SideMenuOptions &options);

    QWidget *content() const { return m_content; }
    QFrame *panel() const;
    bool isClosed() const { return m_closed; }
    // Completes when the menu closes: with an answer, or none.
    Completion<Answer> answer() const { return m_answer; }

    // How far the panel is in: 0 out of sight, 1 fully shown.
    double openShare() const { return m_share; }
    bool isSliding() const;
    // Puts the panel where its slide ends, at once.
    void finishSlide();
    QVariantAnimation *slide() const { return m_slide; }

    // A back request: asks the content's guard, then closes without an answer.
    // Returns whether it closed.
    bool requestClose();
    // Closes now, without asking the guard.
    void closeWith(std::any answer);
    void dismiss();

    ~SideMenuOverlay() override;

signals:
    void finished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    SideMenuOverlay(QWidget *window, QWidget *content, const SideMenuOptions &options);
    void present();
    void finish(Answer answer);
    void setShare(double share);
    void placePanel();
    void slideTo(double share);
    void dropBehind();

    QWidget *m_content = nullptr;
    QFrame *m_panel = nullptr;
    SideMenuOptions m_options;
    QVariantAnimation *m_slide = nullptr;
    double m_share = 0;
    bool m_scrimPressed = false;
    bool m_closed = false;
    QPointer<QWidget> m_focusBefore;
    QPixmap m_behind; // the window as it was, painted under the scrim while the menu slides in
    Completion<Answer> m_answer;
};

// The side menu that holds `inside` closes with the answer. False when there is none.
bool closeSideMenu(QWidget *inside, std::any answer);
// The side menu that holds `inside` closes without an answer.
bool dismissSideMenu(QWidget *inside);

} // namespace ostrel
