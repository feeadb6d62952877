#pragma once

// Lets work already under way run to its end once the event loop has stopped: writes on the
// shared pool, the waiters they resume, and what those start in turn. Called where a run or
// a test ends, so no coroutine is left waiting for an event loop that will not come back
// (its frame would never be freed, and a save it waits on never reported).

namespace ostrel {

void finishPendingWork();

} // namespace ostrel
