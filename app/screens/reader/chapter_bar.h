#pragma once

// The reader's chapter bar: 52 high on the surface colour, its text not scaled by the user's
// text size, with a rounded pill in the middle ("reader-chapter-nav") holding the previous
// button ("bible-prev-chapter"), the A− and A+ buttons and the next button
// ("bible-next-chapter").

#include <QWidget>

#include <functional>

class QToolButton;

namespace ostrel {

class ProfileService;

class ChapterBar : public QWidget {
    Q_OBJECT
public:
    ChapterBar(ProfileService *profiles, std::function<void()> onPrevious, std::function<void()> onNext,
               QWidget *parent = nullptr);

    void setEnabledMoves(bool previous, bool next);
    // A hairline along the top edge, where the bar meets the text (not under the verse actions).
    void setTopLine(bool line);

    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void retranslate();

    QWidget *m_pill;
    QToolButton *m_previous;
    QToolButton *m_next;
    bool m_topLine = true;
};

} // namespace ostrel
