/*
 * Installs, for this object's lifetime, a progress factory whose dialogs write into it: each open
 * counts in opened and stores the maximum, each Update appends its value (and "value: message"
 * when the message is not empty), calls onUpdate with the update's index, then reports Cancel at
 * the CancelAt index.
 */
#include "scripted_progress.h"

#include <wx/utils.h>

#include "run_progress.h"

namespace qv::test {

class ScriptedProgress::Dialog : public RunProgress {
 public:
  explicit Dialog(ScriptedProgress& script) : m_script(script) {}

  // A millisecond, so that a run the test holds back is not polled flat out.
  void WaitOneSecond() override { wxMilliSleep(1); }

  bool Update(int value, const wxString& message) override {
    const int index = static_cast<int>(m_script.values.size());
    m_script.values.push_back(value);
    if (!message.empty()) {
      m_script.messages.push_back(std::to_string(value) + ": " + message.utf8_string());
    }
    if (m_script.onUpdate) m_script.onUpdate(index);
    // With m_cancelAt left at -1 no index matches, so every update answers continue.
    return index != m_script.m_cancelAt;
  }

  void Resume() override { ++m_script.resumes; }

 private:
  ScriptedProgress& m_script;
};

ScriptedProgress::ScriptedProgress() {
  SetRunProgressFactory([this](wxWindow* /*parent*/, int max) -> std::unique_ptr<RunProgress> {
    ++opened;
    maximum = max;
    return std::make_unique<Dialog>(*this);
  });
}

ScriptedProgress::~ScriptedProgress() { SetRunProgressFactory(nullptr); }

}  // namespace qv::test
