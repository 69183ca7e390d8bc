#include <gtest/gtest.h>
#include <wx/frame.h>

#include "app_globals.h"
#include "document_title.h"
#include "gui_test.h"

namespace {

struct TitleCase {
  const char* fileName;
  bool alreadyModified;
  int changes;  // changes made after the title was set
  const char* expectedTitle;
};

const TitleCase kCases[] = {
    {"", false, 0, "Quorvane"},
    {"", false, 1, "Quorvane [*] "},
    {"", false, 3, "Quorvane [*] "},
    {"cell.xml", false, 0, "Quorvane - cell.xml"},
    {"cell.xml", false, 2, "Quorvane - cell.xml [*] "},
    // A change while the document already counts as modified keeps the title
    // as the document command left it.
    {"cell.xml", true, 1, "Quorvane - cell.xml"},
};

using TitleRuleTest = qv::test::GuiTest;

TEST_F(TitleRuleTest, FirstChangeAppendsTheMarkerOnce) {
  auto* window = new wxFrame(nullptr, wxID_ANY, wxEmptyString);
  for (const TitleCase& c : kCases) {
    SCOPED_TRACE(c.expectedTitle);
    window->SetTitle(qv::DocumentTitle(c.fileName));
    g_modified = c.alreadyModified;
    for (int i = 0; i < c.changes; ++i) qv::MarkDocumentModified(*window);
    EXPECT_EQ(std::string(c.expectedTitle), window->GetTitle().utf8_string());
    EXPECT_EQ(c.alreadyModified || c.changes > 0, g_modified);
  }
  g_modified = false;
}

}  // namespace
