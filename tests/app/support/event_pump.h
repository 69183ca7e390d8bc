// Drives the toolkit's events from a test, which has no main loop of its own.
#pragma once

#include <chrono>
#include <functional>

namespace qv::test {

// Processes pending, native and idle events (and so delayed window
// destruction) until `done` holds or `timeout` has passed. Returns whether
// `done` held.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Processes what is pending now, idle handling included.
void PumpPending();

}  // namespace qv::test
