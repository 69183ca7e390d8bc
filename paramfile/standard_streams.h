// Standard input, output and error held open from a program's first line.
// A program started with one of them closed would otherwise hand that
// number to the next file it opens, and whatever it then prints (its own
// lines, a library's warnings) would land in that file: a save would take
// them ahead of its contents.
#pragma once

namespace qv {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed (read
// only for input, write only for output, so that what is printed there
// goes nowhere and is no failure). False, with errno set, when one could
// not be opened. Call it first in main, before anything opens a file.
bool open_closed_standard_streams();

}  // namespace qv
