// Reading and writing the XML parameter file.
#pragma once

#include <string>

namespace qv {

class ParsedFile;
struct SaveError;

// 1 when libxml2 parses the file into a document, -1 otherwise.
int check_parameter_file(const char* path);

// Reads every element into the parameter block, the map times (loaded
// layout), the user's positions and the site counts. Returns 1 when no
// element was missing or bad, -1 otherwise; the bad elements are listed in
// parse_error_list().
int load_parameter_file(const char* path);
// The same from a file already parsed.
int load_parameter_file(const ParsedFile& file);

// "Error list: \n" followed by one line per missing or bad element of the
// last load.
const std::string& parse_error_list();

// Writes the whole parameter block (through the getters) to path.
// Returns 1 on success, -1 at the first failing step.
int save_parameter_file(const char* path);
// The same; on failure `error` (when given) says why.
int save_parameter_file(const char* path, SaveError* error);

}  // namespace qv
