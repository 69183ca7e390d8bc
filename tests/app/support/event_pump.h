// Drives the toolkit's events from a test, which has no main loop of its own.
#pragma once

#include <chrono>
#include <functional>

namespace qv::test {

// Processes pending, native and idle events (and so delayed window
// destruction) until `done` holds or `timeout` has passed. Returns whether
// `done` held. It returns as soon as `done` holds, so the timeout only bounds
// a test that fails; it is long because a loaded machine can stall a test
// program for seconds.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(30));

// Processes what is pending now, idle handling included.
void PumpPending();

}  // namespace qv::test
