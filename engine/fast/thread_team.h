// A small pool of worker threads for the engine's parallel sweeps. Waiting
// threads spin only briefly, then sleep in the kernel: on a machine where
// other programs run, a spinning thread would take time slices they need,
// and a thread that loses its slice holds up the whole team.
#pragma once

#include <type_traits>

namespace qv {

// Runs work(thread) for thread = 0 .. team - 1 side by side, the calling
// thread being thread 0, and returns when every thread has finished.
// team <= 1 runs work(0) on the caller alone. Not re-entrant: call it from
// one thread at a time, and not from inside a team's work. An exception in
// any thread's work ends the team (the others leave at their next barrier)
// and is rethrown here once all have left; the pool stays usable.
template <typename Work>
void run_team(int team, Work&& work);

// Inside a team's work: returns when every thread of the team has reached
// it. Everything written before it is visible to every thread after it.
void team_barrier();

// Inside a team's work, called by every thread with its own number: once
// every thread has reached it, thread 0 runs serial() alone, then all go
// on. One wait for the team, where a barrier, the serial work and a second
// barrier would be two.
template <typename Serial>
void team_barrier_then(int thread, Serial&& serial);

// How many of the pool's workers are running or spinning now (not asleep);
// an estimate, for telling the engine's own load from other programs'.
int awake_workers();

namespace detail {
void run_team_erased(int team, void (*call)(void*, int), void* context);
void team_barrier_then_erased(bool first, void (*serial)(void*), void* context);
}

template <typename Work>
void run_team(int team, Work&& work) {
  if (team <= 1) {
    work(0);
    return;
  }
  auto call = [](void* context, int thread) { (*static_cast<std::remove_reference_t<Work>*>(context))(thread); };
  detail::run_team_erased(team, call, const_cast<void*>(static_cast<const void*>(&work)));
}

template <typename Serial>
void team_barrier_then(int thread, Serial&& serial) {
  auto call = [](void* context) { (*static_cast<std::remove_reference_t<Serial>*>(context))(); };
  detail::team_barrier_then_erased(thread == 0, call,
                                   const_cast<void*>(static_cast<const void*>(&serial)));
}

}  // namespace qv
