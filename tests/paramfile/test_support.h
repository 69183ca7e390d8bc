// Helpers shared by the parameter-file tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "core/engine_data.h"
#include "parameter_file.h"

namespace qv::test {

inline std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A directory of this test program's own, removed when the program ends.
// The temporary directory is shared with every other run on the machine,
// including the same tests of other checkouts running at the same time.
inline const std::string& temp_dir() {
  struct Dir {
    std::string path;
    Dir() {
      std::string pattern = ::testing::TempDir() + "qv-paramfile-XXXXXX";
      if (mkdtemp(pattern.data()) == nullptr) std::abort();
      path = pattern + "/";
    }
    ~Dir() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Dir dir;
  return dir.path;
}

// A file name of the running test's own, so that tests never share a file.
inline std::string temp_path(const std::string& name) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return temp_dir() + test->test_suite_name() + "_" + test->name() + "_" + name;
}

// Clears what the parameter file touches, so tests do not see each other.
inline void clear_parameter_state() {
  engine().params = ParameterBlock{};
  engine().user = UserPositions{};
}

// A small but complete block: every field differs from its neighbours, the
// user's positions are used for both channels and vesicles, three map times.
inline void fill_small_block() {
  clear_parameter_state();
  ParameterBlock& p = engine().params;
  p = ParameterBlock{};
  p.icondit = 0;
  p.imicro = 1;
  p.rbas = 0.5f;
  p.rdepth = 0.3f;
  p.ncha = 2;
  p.idncha = 2;
  p.deltax = 0.1f;
  p.npulses = 3;
  p.tpulse = 1.0f;
  p.fhz = 100.0f;
  p.tsimul = 25.0f;
  p.di0 = 0.2f;
  p.difca = 220.0f;
  p.difbf = 0.0f;
  p.difbm = 100.0f;
  p.caini = 0.1f;
  p.bfixed = 4000.0f;
  p.bmobil = 50.0f;
  p.dkbf = 1e8f;
  p.dkdf = 10.0f;
  p.dkbm = 5e8f;
  p.dkdm = 0.4f;
  p.nslice = 4;
  p.ibuf = 1;
  p.nmaps = 3;
  p.tmap[0] = 1.0f;
  p.tmap[1] = 2.5f;
  p.tmap[2] = 10.0f;
  p.ivesi = 2;
  p.nvestot = 1;
  p.nbst = 5;
  p.dkbs = 1e8f;
  p.dkds = 20.0f;
  p.fusrat = 0.5f;
  UserPositions& u = engine().user;
  u.calpos_x[0] = -3;
  u.calpos_y[0] = 4;
  u.calpos_x[1] = 0;
  u.calpos_y[1] = -5;
  u.vespos_x[0] = 2;
  u.vespos_y[0] = 1;
}

// The small block as the writer stores it.
inline std::string small_block_file() {
  fill_small_block();
  const std::string path = temp_path("reader_base.xml");
  testing::internal::CaptureStdout();
  EXPECT_EQ(save_parameter_file(path.c_str()), 1);
  testing::internal::GetCapturedStdout();
  return read_bytes(path);
}

inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The text with the value of `element` (its first `value`) replaced.
inline std::string with_value(const std::string& text, const std::string& element,
                              const std::string& value) {
  const auto from = text.find("<value>", text.find("<" + element + ">")) + 7;
  return text.substr(0, from) + value + text.substr(text.find("</value>", from));
}

inline std::string indented(std::string text) {
  for (auto at = text.find("><"); at != std::string::npos; at = text.find("><", at + 4))
    text.replace(at, 2, ">\n  <");
  return text;
}

inline int load_text(const std::string& text) {
  const std::string path = temp_path("reader_case.xml");
  write_bytes(path, text);
  clear_parameter_state();
  return load_parameter_file(path.c_str());
}

}  // namespace qv::test
