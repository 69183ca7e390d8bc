// A log target that keeps every message the program logs, so that tests can
// check what the user would have seen in a log window or the status bar.
#pragma once

#include <string>
#include <vector>

#include <wx/log.h>

namespace qv::test {

struct LoggedMessage {
  wxLogLevel level;
  std::string text;
};

class RecordingLog : public wxLog {
 public:
  const std::vector<LoggedMessage>& Messages() const { return m_messages; }
  void Clear() { m_messages.clear(); }
  // Messages of exactly this level.
  std::vector<std::string> TextsAt(wxLogLevel level) const;

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg,
                   const wxLogRecordInfo& info) override;

 private:
  std::vector<LoggedMessage> m_messages;
};

// The log target installed for the whole test program.
RecordingLog& Log();

}  // namespace qv::test
