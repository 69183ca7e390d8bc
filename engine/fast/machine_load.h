// The machine's load as the kernel counts it.
#pragma once

namespace qv {

// The tasks of the whole machine that run or wait for a core at this
// moment, the calling thread included; -1 where the system does not say.
int runnable_tasks();

}  // namespace qv
