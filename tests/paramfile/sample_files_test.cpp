// Every shipped parameter file loads cleanly and is written back unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "parameter_file.h"
#include "parameter_layer.h"
#include "test_support.h"

namespace qv {
namespace {

// What Open and Save do between them: the dialogs refill from the loaded map
// times (slot i = map i) and push them back (slot i - 1 = map i).
void push_loaded_map_times() {
  const int count = get_nmaps();
  std::vector<float> times;
  for (int i = 1; i <= count; ++i) times.push_back(get_tmap(i));
  set_outputs(get_ibuf(), get_nslice(), count, times.data());
}

TEST(SampleParameterFiles, LoadAndWriteBackByteForByte) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(QV_EXAMPLES_DIR)) {
    if (entry.path().extension() != ".xml") continue;
    ++files;
    const std::string source = entry.path().string();
    SCOPED_TRACE(source);
    test::clear_parameter_state();
    ASSERT_EQ(check_parameter_file(source.c_str()), 1);
    ASSERT_EQ(load_parameter_file(source.c_str()), 1) << parse_error_list();
    push_loaded_map_times();
    const std::string copy = test::temp_path("sample_copy.xml");
    testing::internal::CaptureStdout();
    ASSERT_EQ(save_parameter_file(copy.c_str()), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(test::read_bytes(copy), test::read_bytes(source));
  }
  EXPECT_GE(files, 3);
}

}  // namespace
}  // namespace qv
