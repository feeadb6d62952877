// The spinner draws nothing during its delay, and so asks for no frames then.

#include "app/widgets/kit/progress_spinner.h"
#include "tests/app/widgets/kit/kit_fixture.h"

#include <QEvent>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Counts the spinner's paints, apart for those before it began to spin.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(ProgressSpinner *spinner) : m_spinner(spinner) { spinner->installEventFilter(this); }

    int blank = 0;    // while waiting out the delay
    int spinning = 0; // once the arc is drawn

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++(m_spinner->isSpinning() ? spinning : blank);
        return false;
    }

private:
    ProgressSpinner *m_spinner;
};

} // namespace

TEST_F(KitTest, SpinnerRepaintsOnlyOnceItSpins)
{
    auto *spinner = new ProgressSpinner(36, 3.5, window);
    spinner->setDelay(std::chrono::milliseconds(250));
    PaintCounter counter(spinner);
    spinner->show();
    // However long the delay takes on a busy machine, it is waited out without repainting.
    ASSERT_TRUE(waitUntil([spinner] { return spinner->isSpinning(); }));
    EXPECT_LE(counter.blank, 1); // the paint of showing it
    // Then it turns: frame after frame.
    EXPECT_TRUE(waitUntil([&counter] { return counter.spinning > 3; }));
}
