/*
 * DoLogRecord keeps each record's level and UTF-8 text in arrival order, dropping the record info;
 * TextsAt copies out the texts of exactly one level, in that order.
 */
#include "recording_log.h"

namespace qv::test {

void RecordingLog::DoLogRecord(wxLogLevel level, const wxString& msg,
                               const wxLogRecordInfo& /*info*/) {
  m_messages.push_back({level, msg.utf8_string()});
}

std::vector<std::string> RecordingLog::TextsAt(wxLogLevel level) const {
  std::vector<std::string> texts;
  for (const LoggedMessage& m : m_messages) {
    if (m.level == level) texts.push_back(m.text);
  }
  return texts;
}

}  // namespace qv::test
