// Stands in for the run's progress dialog in tests: never waits a real
// second, records what the bar showed, and presses Cancel where the test
// says. Installed for as long as it lives.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qv::test {

class ScriptedProgress {
 public:
  ScriptedProgress();
  ~ScriptedProgress();

  // The update with this index (0 = the first) reports Cancel.
  void CancelAt(int updateIndex) { m_cancelAt = updateIndex; }
  // Runs at every update, with its index, before the update answers.
  std::function<void(int)> onUpdate;

  int opened = 0;
  int maximum = -1;
  std::vector<int> values;            // every value the bar was set to
  std::vector<std::string> messages;  // "value: message" of updates with a message
  int resumes = 0;

 private:
  class Dialog;
  int m_cancelAt = -1;
};

}  // namespace qv::test
