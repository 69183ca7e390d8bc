// Reading a parameter file's bytes before any parsing: only a regular file of
// a size a parameter file can have is read, so that a named pipe, a device or
// a huge file never blocks or floods the program.
#pragma once

#include <cstddef>
#include <string>

namespace qv {

// The largest file opened as a parameter file. The biggest file the tables
// allow (5000 positions of each kind, 32 map times, every element indented
// and described) stays under 1 MB; 16 MB leaves ample room for comments and
// blanks while the parsed document stays far from the memory it may use.
constexpr std::size_t kMaxParameterFileBytes = std::size_t{16} << 20;

// What a file of this mode (from stat) that is not a regular file is, in a
// few words: "a directory", "a named pipe (FIFO)", "a socket", "a device".
const char* non_regular_file_kind(unsigned mode);

// Reads the whole file at path into bytes. Refuses at once, without opening
// it for reading, anything that is not a regular file (a symbolic link
// counts as what it points to), and a file larger than
// kMaxParameterFileBytes. False with a one-line reason naming the path in
// `refusal` (no line break at its end) when the file is refused or unreadable.
bool read_parameter_source(const std::string& path, std::string& bytes, std::string& refusal);

}  // namespace qv
