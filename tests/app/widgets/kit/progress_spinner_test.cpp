// The spinner draws nothing during its delay, and so asks for no frames then.

#include "app/widgets/kit/progress_spinner.h"
#include "tests/app/widgets/kit/kit_fixture.h"

#include <QEvent>

using namespace ostrel;
using namespace ostrel::test;

namespace {

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

TEST_F(KitTest, SpinnerRepaintsOnlyOnceItSpins)
{
    auto *spinner = new ProgressSpinner(36, 3.5, window);
    spinner->setDelay(std::chrono::milliseconds(250));
    PaintCounter counter;
    spinner->installEventFilter(&counter);
    spinner->show();
    drainEvents(150);
    EXPECT_FALSE(spinner->isSpinning());
    EXPECT_LE(counter.paints, 1); // the paint of showing it

    ASSERT_TRUE(waitUntil([spinner] { return spinner->isSpinning(); }));
    const int before = counter.paints;
    drainEvents(100);
    EXPECT_GT(counter.paints, before + 2); // it turns
}
