/*
 * Tests of save_parameter_file: a small block is written and compared byte for byte with a
 * fixture, its printed diagnostic lines are checked, and which optional sections appear is checked
 * against the block's counts and distributions. Counts larger than the tables are checked too, as
 * are the two failures: a path that cannot be opened, and a write cut short by a file-size limit,
 * both of which return -1. The writer reads the shared engine state, so each test refills it with
 * test::fill_small_block first. Output goes to test::temp_path, so no two tests share a file.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "parameter_file.h"
#include "test_support.h"

namespace qv {
namespace {

// Overlapping matches count, since each search resumes one character after the last hit: "aa" in
// "aaa" gives 2.
int count_of(const std::string& text, const std::string& what) {
  int count = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST(ParameterWriter, SmallBlockMatchesFixtureByteForByte) {
  test::fill_small_block();
  const std::string path = test::temp_path("small_block.xml");
  ASSERT_EQ(save_parameter_file(path.c_str()), 1);
  EXPECT_EQ(test::read_bytes(path),
            test::read_bytes(std::string(QV_FIXTURES_DIR) + "/small_block.xml"));
}

TEST(ParameterWriter, PrintsItsDiagnosticLines) {
  test::fill_small_block();
  // A second vesicle at x = -7 makes two auxiev lines: 2 (the first vesicle's x from the small
  // block), then -7.
  engine().params.nvestot = 2;
  engine().user.vespos_x[1] = -7;
  const std::string path = test::temp_path("diagnostic.xml");
  testing::internal::CaptureStdout();
  ASSERT_EQ(save_parameter_file(path.c_str()), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "PATH-----------------------------------:" + path.substr(4, 1) + "\n" +
            "NCHA-----------------------------------:2\n"
            "NVESTOT-----------------------------------:2\n"
            "auxiev----------------:2\n"
            "auxiev----------------:-7\n");
}

TEST(ParameterWriter, UnopenablePathFailsAtTheFirstStep) {
  test::fill_small_block();
  testing::internal::CaptureStdout();
  // The directory does not exist, so the writer cannot be created; the missing NCHA line shows
  // that nothing after that first step is printed.
  EXPECT_EQ(save_parameter_file("/no-such-directory/params.xml"), -1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("testXmlwriterFilename1: Error creating the xml writer\n"), std::string::npos);
  EXPECT_EQ(out.find("NCHA"), std::string::npos);
}

TEST(ParameterWriter, PositionsAreWrittenOnlyForAUserDistributionWithSites) {
  struct Case {
    int idncha, ncha, ivesi, nvestot;
    bool calpos, vespos;
  };
  // calpos is expected only when idncha is 2 and ncha is above zero, and vespos only when ivesi is
  // 2 and nvestot is above zero; the first case has sites but no user distribution, the second has
  // user distributions with no sites.
  const Case cases[] = {
      {1, 2, 1, 1, false, false},
      {2, 0, 2, 0, false, false},
      {2, 2, 2, 1, true, true},
  };
  for (const Case& c : cases) {
    test::fill_small_block();
    ParameterBlock& p = engine().params;
    p.idncha = c.idncha;
    p.ncha = c.ncha;
    p.ivesi = c.ivesi;
    p.nvestot = c.nvestot;
    const std::string path = test::temp_path("positions.xml");
    ASSERT_EQ(save_parameter_file(path.c_str()), 1);
    const std::string text = test::read_bytes(path);
    EXPECT_EQ(text.find("<calpos>") != std::string::npos, c.calpos) << c.idncha << " " << c.ncha;
    EXPECT_EQ(text.find("<vespos>") != std::string::npos, c.vespos) << c.ivesi << " " << c.nvestot;
  }
}

TEST(ParameterWriter, CountsBeyondTheTablesWriteOnlyWhatTheTablesHold) {
  test::fill_small_block();
  engine().params.nmaps = 40;
  engine().params.ncha = 6000;
  const std::string path = test::temp_path("huge_counts.xml");
  ASSERT_EQ(save_parameter_file(path.c_str()), 1);
  const std::string text = test::read_bytes(path);
  // 40 map times and 6000 channels exceed the tables; kMaxObjects channel positions plus the
  // block's one vesicle give kMaxObjects + 1 <x> elements.
  EXPECT_EQ(count_of(text, "<tmap>"), kTmapSlots);
  EXPECT_EQ(count_of(text, "<x>"), kMaxObjects + 1);  // the channels and one vesicle
}

// A file-size limit (as `ulimit -f 2` sets, or a full disk) makes the save
// fail part-way: the old file must survive byte for byte, with no temporary
// file left beside it.
TEST(ParameterWriter, AFailedSaveLeavesTheOldFileAsItWas) {
  const std::filesystem::path folder = test::temp_path("failed_save");
  // A folder left by an earlier run would spoil the count of one entry checked below.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directory(folder);
  const std::string path = (folder / "params.xml").string();
  const std::string old_bytes = "<?xml version=\"1.0\"?>\n<input>the old file</input>\n";
  test::write_bytes(path, old_bytes);
  test::fill_small_block();

  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit saved = limit;
  limit.rlim_cur = 2048;  // bytes; the small block's file is about twice that
  // With SIGXFSZ ignored, going past the limit makes the write fail with EFBIG instead of killing
  // the test program.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  testing::internal::CaptureStdout();
  const int result = save_parameter_file(path.c_str());
  const std::string out = testing::internal::GetCapturedStdout();
  // The limit and the handler are restored before any check, so later saves and tests run without
  // them.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_EQ(result, -1);
  EXPECT_NE(out.find("Error saving the parameter file: cannot write"), std::string::npos) << out;
  EXPECT_EQ(test::read_bytes(path), old_bytes);
  // The old file is the only entry, so no temporary file was left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);

  // Without the limit the same save replaces the file.
  testing::internal::CaptureStdout();
  // The same path and block, now unlimited, must give the fixture's bytes, so the failed attempt
  // left nothing behind that disturbs the next save.
  EXPECT_EQ(save_parameter_file(path.c_str()), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(test::read_bytes(path), test::read_bytes(std::string(QV_FIXTURES_DIR) + "/small_block.xml"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qv
