#include "fast/machine_load.h"

#include <cstdlib>

#ifdef __linux__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace qv {

int runnable_tasks() {
#ifdef __linux__
  // /proc/loadavg reads "0.52 0.61 0.40 3/208 4711": the fourth field's
  // numerator is the count of runnable tasks now. Read with plain system
  // calls: it is looked at every few milliseconds.
  const int fd = open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char text[128];
  const ssize_t length = read(fd, text, sizeof text - 1);
  close(fd);
  if (length <= 0) return -1;
  text[length] = '\0';
  const char* field = text;
  for (int skip = 0; skip < 3; ++skip) {
    while (*field != '\0' && *field != ' ') ++field;
    while (*field == ' ') ++field;
  }
  char* end = nullptr;
  const long running = std::strtol(field, &end, 10);
  if (end == field || *end != '/' || running < 0) return -1;
  return static_cast<int>(running);
#else
  return -1;
#endif
}

}  // namespace qv
