/*
 * Checks SerialQueue and SingleFlight. SerialQueue grants turns one at a time in join order, hands
 * the next turn over only on a later event-loop turn, and lets a waiter that drops its Turn leave
 * the line without ending the turn before it. SingleFlight makes overlapping run() calls share one
 * start and one result or failure, delivered on a later turn. A call made after a run finishes
 * starts a new one.
 */
#include "app/core/serial_queue.h"
#include "app/core/single_flight.h"
#include "tests/support/run_task.h"

#include <QCoroTask>
#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace ostrel;

namespace {

// Joins, waits for its turn, notes the start, holds the turn until `release` completes.
QCoro::Task<> worker(SerialQueue *queue, std::string name, Completion<bool> release, std::vector<std::string> *log)
{
    // The Turn lives in the coroutine frame, so it is held until the worker returns after release
    // completes.
    SerialQueue::Turn turn = queue->join();
    const Completion<bool> ready = turn.ready();
    co_await ready;
    log->push_back(name + " starts");
    co_await release;
    log->push_back(name + " ends");
}

} // namespace

TEST(SerialQueue, TurnsGoInCallOrderOneAtATime)
{
    SerialQueue queue;
    std::vector<std::string> log;
    Completion<bool> a, b, c;
    worker(&queue, "a", a, &log);
    worker(&queue, "b", b, &log);
    worker(&queue, "c", c, &log);
    // Only a holds a turn, so b and c wait behind it.
    test::drainEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"a starts"}));

    c.complete(true); // c is ready to end but must wait for b
    b.complete(true);
    test::drainEvents();
    // Nothing moves: b and c have their releases but are still queued behind a, which has not
    // ended.
    EXPECT_EQ(log, (std::vector<std::string>{"a starts"}));

    a.complete(true);
    test::drainEvents();
    // Ending a lets b start and end in one go, since b's release is already complete, and then c.
    // All of this happens within one drain.
    EXPECT_EQ(log, (std::vector<std::string>{"a starts", "a ends", "b starts", "b ends", "c starts", "c ends"}));
    EXPECT_FALSE(queue.busy());
}

TEST(SerialQueue, TheNextResumesOnALaterTurnNotInsideTheEnd)
{
    SerialQueue queue;
    std::vector<std::string> log;
    std::optional<SerialQueue::Turn> first(queue.join());
    EXPECT_TRUE(first->ready().isCompleted()) << "a free queue lets the first go at once";
    Completion<bool> never;
    worker(&queue, "b", never, &log);
    // Destroying the Turn ends it. b must not start inside this call.
    first.reset();
    EXPECT_TRUE(log.empty()) << "resumed inside the end of the turn before";
    test::drainEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"b starts"}));
    never.complete(true);
    // Lets b finish and give up its turn.
    test::drainEvents();
}

TEST(SerialQueue, ADroppedWaiterGivesUpItsTurnButNotTheOneBeforeIt)
{
    SerialQueue queue;
    std::vector<std::string> log;
    std::optional<SerialQueue::Turn> first(queue.join());
    // A second Turn queued behind first and ahead of the worker below.
    std::optional<SerialQueue::Turn> dropped(queue.join());
    Completion<bool> release;
    worker(&queue, "c", release, &log);

    dropped.reset(); // gives up while the first still runs
    test::drainEvents();
    EXPECT_TRUE(log.empty()) << "the third went while the first still held its turn";

    // c starts only now. The dropped turn gave up its place, but first still had to end.
    first.reset();
    test::drainEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"c starts"}));
    release.complete(true);
    test::drainEvents();
}

namespace {

// Counts calls, so the test can tell how many times run() invoked the factory.
QCoro::Task<int> slowAnswer(Completion<int> answer, int *starts)
{
    ++*starts;
    co_return co_await answer;
}

QCoro::Task<int> failing(Completion<int> gate)
{
    co_await gate;
    throw std::runtime_error("offline");
}

QCoro::Task<> ask(SingleFlight<int> *flight, std::function<QCoro::Task<int>()> start, std::vector<std::string> *seen)
{
    try {
        seen->push_back(std::to_string(co_await flight->run(std::move(start))));
    } catch (const std::exception &error) {
        seen->push_back(error.what());
    }
}

} // namespace

TEST(SingleFlight, CallersAtOnceShareOneRunAndALaterCallStartsAnother)
{
    SingleFlight<int> flight;
    int starts = 0;
    Completion<int> answer;
    std::vector<std::string> seen;
    auto start = [&] { return slowAnswer(answer, &starts); };
    ask(&flight, start, &seen);
    ask(&flight, start, &seen);
    // The second ask joins the run already in flight, so the factory ran once.
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(flight.running());

    answer.complete(5);
    test::drainEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"5", "5"}));
    EXPECT_FALSE(flight.running());

    Completion<int> second;
    second.complete(6);
    // second is already complete, so this run resolves on the next drain. Getting 6 shows the
    // earlier result was not kept.
    ask(&flight, [&] { return slowAnswer(second, &starts); }, &seen);
    test::drainEvents();
    // The count is 2: one for the shared run and one for this later call.
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(seen.back(), "6");
}

TEST(SingleFlight, AFailureReachesEveryCallerOnALaterTurn)
{
    SingleFlight<int> flight;
    Completion<int> gate;
    std::vector<std::string> seen;
    ask(&flight, [&] { return failing(gate); }, &seen);
    ask(&flight, [&] { return failing(gate); }, &seen);
    gate.complete(0);
    // The failure does not reach the callers inside complete().
    EXPECT_TRUE(seen.empty());
    test::drainEvents();
    // Both callers receive the same exception message, and the flight is free again afterwards.
    EXPECT_EQ(seen, (std::vector<std::string>{"offline", "offline"}));
    EXPECT_FALSE(flight.running());
}

namespace {

QCoro::Task<QString> slowText(Completion<QString> answer)
{
    co_return co_await answer;
}

QCoro::Task<> askText(SingleFlight<QString> *flight, Completion<QString> answer, QStringList *seen)
{
    // Built before the co_await: a temporary inside a co_await expression is destroyed twice.
    auto text = flight->run([answer] { return slowText(answer); });
    seen->append(co_await text);
}

} // namespace

TEST(SingleFlight, EveryCallerGetsTheWholeValue)
{
    SingleFlight<QString> flight;
    Completion<QString> answer;
    QStringList seen;
    askText(&flight, answer, &seen);
    askText(&flight, answer, &seen);
    askText(&flight, answer, &seen);
    answer.complete(QStringLiteral("id-new"));
    test::drainEvents();
    // Three callers share one run, and each receives the full string.
    EXPECT_EQ(seen, (QStringList{"id-new", "id-new", "id-new"}));
}
