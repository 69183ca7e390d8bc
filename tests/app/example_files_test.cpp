// Every sample parameter file that the README offers for File > Open must
// pass the window's own checks: opened, it shows only the success message
// (a dialog whose rules the file breaks would add its list of advices), and
// Save As, which checks the four dialogs again as Run does, writes it.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "command_ids.h"
#include "document_test_support.h"

using namespace qv;
using namespace qv::test;

namespace {

std::vector<fs::path> ExampleFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(QV_EXAMPLES_DIR)) {
    if (entry.path().extension() == ".xml") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST_F(DocumentTest, EveryExampleOpensAndPassesTheDialogsChecks) {
  const std::vector<fs::path> files = ExampleFiles();
  ASSERT_FALSE(files.empty()) << QV_EXAMPLES_DIR;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const fs::path folder = FreshFolder("example");
    BuildFrame();
    OpenThroughMenu(file);
    EXPECT_EQ(0u, Dialogs().Pending());
    EXPECT_EQ(std::vector<std::string>{"Open File: The <XML> inputs file was successfully openened"},
              Dialogs().AnsweredMessages());

    ExpectFile(folder / "saved.xml");
    SendCommand(frame, ID_MENU_SAVE_AS);
    EXPECT_EQ(0u, Dialogs().Pending());
    EXPECT_TRUE(fs::exists(folder / "saved.xml"));
    CloseFrame();
    Dialogs().Reset();
  }
}

}  // namespace
