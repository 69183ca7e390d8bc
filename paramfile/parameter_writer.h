// Writing the XML parameter file with libxml2's text writer.
#pragma once

#include "core/engine_data.h"
#include "file_replacement.h"

namespace qv {

// Writes the whole file at path (created or replaced): the declaration, then
// the root `input` with every parameter element in the fixed order, the map
// times inside `nmaps` and the user's positions when they are used. Prints
// its diagnostic lines on standard output. Returns 1, or -1 at the first
// failing step (one line on standard output names it, and `error`, when
// given, says why, and what became of an existing file at path). The file
// is saved as FileReplacement does, whose header says when a failure leaves
// the old file as it was and when, written in place, it may not.
int write_parameter_file(const char* path, const ParameterBlock& params,
                         const UserPositions& positions, SaveError* error = nullptr);

}  // namespace qv
