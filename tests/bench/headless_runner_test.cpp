// The headless runner as a user starts it: files and save targets that are
// not plain files, a dump that cannot be written (as root, on a small file
// system of its own), a dump to standard output, a full or closed standard
// output, empty file names.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The test program's own folder; each case has a fresh folder in it.
const fs::path& base_folder() {
  static const fs::path base =
      fs::path(::testing::TempDir()) / ("qv-headless-" + std::to_string(getpid()));
  return base;
}

fs::path fresh_folder(const std::string& name) {
  const fs::path folder = base_folder() / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

struct Outcome {
  int exit_code;
  std::string err;
};

// Runs the runner with `arguments` in `folder` through the shell (so that a
// case can set a limit or redirect standard output); standard error is kept.
Outcome run_in(const fs::path& folder, const std::string& arguments) {
  const std::string command = "cd '" + folder.string() + "' && " + arguments + " 2> stderr.txt";
  const int status = std::system(("bash -c \"" + command + "\"").c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(folder / "stderr.txt")};
}

// `text` with the value of `element` replaced by `value`.
std::string with_value(std::string text, const std::string& element, const std::string& value) {
  const auto at = text.find("<value>", text.find("<" + element + ">")) + 7;
  return text.replace(at, text.find("</value>", at) - at, value);
}

// `text` whose map count is `nmaps`, followed by the given times.
std::string with_map_times(std::string text, int nmaps, int times) {
  std::string elements = "<value>" + std::to_string(nmaps) + "</value>";
  for (int i = 1; i <= times; ++i)
    elements += "<tmap><description>t</description><value>" + std::to_string(i) + "</value></tmap>";
  const auto at = text.find("<value>", text.find("<nmaps>"));
  return text.replace(at, text.find("</nmaps>") - at, elements);
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// `text` with 2000 vesicles placed by the user: its save prints a line for
// each, far more than a stream buffer holds.
std::string with_2000_vesicles(const std::string& text) {
  std::string positions = "<vespos>";
  for (int i = 0; i < 2000; ++i)
    positions += "<x>" + std::to_string(i % 5) + "</x><y>" + std::to_string(i / 5 % 5) + "</y>";
  std::string placed = with_value(with_value(text, "ivesi", "2"), "nvestot", "2000");
  return placed.replace(placed.find("</input>"), 8, positions + "</vespos></input>");
}

// What `saved` holds is what the same save writes with standard output open.
void same_as_saved_with_output_open(const fs::path& folder, const fs::path& saved) {
  const Outcome open = run_in(folder, std::string("'") + QV_HEADLESS +
                                          "' tiny.xml --no-run --save open.xml > out.txt");
  EXPECT_EQ(open.exit_code, 0) << open.err;
  EXPECT_GT(fs::file_size(folder / "out.txt"), 4u * BUFSIZ);  // several stream buffers
  EXPECT_EQ(read_file(saved), read_file(folder / "open.xml"));
}

struct RunnerCase {
  const char* name;
  std::function<void(const fs::path&)> make;  // prepares the folder, which holds tiny.xml
  std::string arguments;                      // after the runner's own path
  int exit_code;
  std::string err;  // a part of standard error
  std::function<void(const fs::path&)> check = nullptr;
  // "size=...,nr_inodes=..." of a tmpfs mounted at folder/fs before make
  // (root only; the case is skipped where it cannot be mounted).
  const char* file_system = nullptr;
};

// Takes every inode left in folder, with empty files.
void take_every_inode(const fs::path& folder) {
  for (int i = 0; i < 100; ++i)
    if (!std::ofstream(folder / ("inode-" + std::to_string(i)))) return;
}

// The run's own lines, then the whole dump, and nothing else.
void lines_then_dump(const fs::path& out) {
  const std::string text = read_file(out);
  const auto dump = text.find("series 0 ");
  ASSERT_NE(dump, std::string::npos);
  EXPECT_NE(text.find("nsteps: "), std::string::npos);
  EXPECT_LT(text.find("reset_after_run_seconds: "), dump);
  EXPECT_GT(text.size() - dump, 1000000u);
  EXPECT_EQ(text.back(), '\n');
}

TEST(HeadlessRunner, RefusesReportsAndKeepsWhatItMust) {
  const std::string tiny = read_file(fs::path(QV_EXAMPLES_DIR) / "tiny.xml");
  const auto nothing = [](const fs::path&) {};
  const auto vesicles = [&](const fs::path& f) { write_file(f / "tiny.xml", with_2000_vesicles(tiny)); };
  const auto only_the_parameter_file = [](const fs::path& f) {
    EXPECT_EQ(std::distance(fs::directory_iterator(f), fs::directory_iterator()), 1);
  };
  const std::vector<RunnerCase> cases = {
      {"open a named pipe", [](const fs::path& f) { mkfifo((f / "p.xml").c_str(), 0600); },
       "qv-headless p.xml --no-run", 2, "Can't open p.xml: it is a named pipe (FIFO), not a parameter file.\n"},
      {"save through a link",
       [](const fs::path& f) {
         write_file(f / "real.xml", "old");
         fs::create_symlink("real.xml", f / "link.xml");
       },
       "qv-headless tiny.xml --no-run --save link.xml > /dev/null", 0, "",
       [&](const fs::path& f) {
         EXPECT_TRUE(fs::is_symlink(f / "link.xml"));
         EXPECT_EQ(read_file(f / "real.xml"), tiny);
       }},
      {"save onto a named pipe", [](const fs::path& f) { mkfifo((f / "p.xml").c_str(), 0600); },
       "qv-headless tiny.xml --no-run --save p.xml > /dev/null", 1,
       "cannot save p.xml: Not a regular file but a named pipe (FIFO); it was left alone.\n",
       [](const fs::path& f) { EXPECT_TRUE(fs::is_fifo(f / "p.xml")); }},
      {"dump beyond a file size limit",
       [](const fs::path& f) { write_file(f / "old.dump", "old dump\n"); },
       "ulimit -f 1 && qv-headless tiny.xml --dump old.dump > /dev/null", 1,
       "cannot write old.dump: File too large.\n",
       [](const fs::path& f) {
         EXPECT_EQ(read_file(f / "old.dump"), "old dump\n");
         EXPECT_EQ(std::distance(fs::directory_iterator(f), fs::directory_iterator()), 2);
       }},
      {"dump into a file system with no free inode",
       [](const fs::path& f) {
         write_file(f / "fs" / "old.dump", std::string(5000, 'o'));
         take_every_inode(f / "fs");
       },
       "qv-headless tiny.xml --dump fs/old.dump > /dev/null", 1,
       "cannot write fs/old.dump: No space left on device.\n",
       [](const fs::path& f) { EXPECT_EQ(read_file(f / "fs" / "old.dump"), std::string(5000, 'o')); },
       "size=1m,nr_inodes=16,mode=0755"},
      {"dump in place, by a user the folder refuses, into a full file system",
       [](const fs::path& f) {
         write_file(f / "fs" / "old.dump", std::string(5000, 'o'));
         ASSERT_EQ(chown((f / "fs" / "old.dump").c_str(), 65534, 65534), 0);
       },
       "runuser -u nobody -- qv-headless tiny.xml --dump fs/old.dump > /dev/null", 1,
       "cannot write fs/old.dump: No space left on device (the file had to be written in place and "
       "there is no room for its new contents; it was left as it was).\n",
       [](const fs::path& f) { EXPECT_EQ(read_file(f / "fs" / "old.dump"), std::string(5000, 'o')); },
       "size=1m,nr_inodes=16,mode=0755"},
      {"dump to standard output, redirected to a file", nothing,
       "qv-headless tiny.xml --dump /dev/stdout > out.txt", 0, "",
       [](const fs::path& f) { lines_then_dump(f / "out.txt"); }},
      {"dump to standard output, a pipe", nothing,
       "set -o pipefail && qv-headless tiny.xml --dump /dev/stdout | cat > out.txt", 0, "",
       [](const fs::path& f) { lines_then_dump(f / "out.txt"); }},
      {"dump to standard output, a full device", nothing,
       "qv-headless tiny.xml --dump /dev/stdout > /dev/full", 1,
       "cannot write /dev/stdout: No space left on device.\n"},
      {"results to a full device", nothing, "qv-headless tiny.xml --no-run > /dev/full", 1,
       "qv-headless: cannot write the results to standard output: No space left on device\n"},
      // What the save prints goes nowhere, never into the file it writes.
      {"save with standard output closed", vesicles,
       "qv-headless tiny.xml --no-run --save saved.xml >&-", 0, "",
       [](const fs::path& f) { same_as_saved_with_output_open(f, f / "saved.xml"); }},
      {"save with standard output closed, in place over a second name",
       [&](const fs::path& f) {
         vesicles(f);
         write_file(f / "saved.xml", "old");
         fs::create_hard_link(f / "saved.xml", f / "other name.xml");
       },
       "qv-headless tiny.xml --no-run --save saved.xml >&-", 0, "",
       [](const fs::path& f) {
         EXPECT_EQ(fs::hard_link_count(f / "saved.xml"), 2u);
         same_as_saved_with_output_open(f, f / "other name.xml");
       }},
      {"save to an empty name", nothing, "qv-headless tiny.xml --no-run --save ''", 2,
       "qv-headless: --save needs a file name, not an empty one\n", only_the_parameter_file},
      {"dump to an empty name", nothing, "qv-headless tiny.xml --no-run --dump ''", 2,
       "qv-headless: --dump needs a file name, not an empty one\n", only_the_parameter_file},
      {"sensor sites beyond the counts",
       [&](const fs::path& f) {
         std::string text = tiny;
         const auto at = text.find("<value>", text.find("<nbst>")) + 7;
         text.replace(at, text.find("</value>", at) - at, "2147483647");
         write_file(f / "tiny.xml", text);
       },
       "qv-headless tiny.xml > /dev/null", 2, "Number of binding sites of the secretory vesicles nbst"},
      // Three vesicles placed by the user, two complete pairs.
      {"vesicle positions one pair short",
       [&](const fs::path& f) {
         std::string text = with_value(tiny, "ivesi", "2");
         text.replace(text.find("</input>"), 8,
                      "<vespos><x>0</x><y>1</y><x>2</x><y>2</y><y>-1</y></vespos></input>");
         write_file(f / "tiny.xml", text);
       },
       "qv-headless tiny.xml --no-run --save saved.xml > /dev/null", 2, "Error list: \nvespos parse error \n",
       [](const fs::path& f) { EXPECT_FALSE(fs::exists(f / "saved.xml")); }},
      {"a word for a number",
       [&](const fs::path& f) { write_file(f / "tiny.xml", with_value(tiny, "dkbf", "fast")); },
       "qv-headless tiny.xml --no-run > /dev/null", 2,
       "Error list: \nForward binding rate of the endogenous buffer: dkbf parse error \n"},
      // What opens without a time for a map saves a file that opens without
      // a word and saves to the same bytes.
      {"a map time missing",
       [&](const fs::path& f) { write_file(f / "tiny.xml", with_map_times(tiny, 2, 1)); },
       "qv-headless tiny.xml --no-run --save saved.xml > /dev/null", 0,
       "qv-headless: The file gives no time for map 2 of 2; it is left out.\n",
       [](const fs::path& f) {
         const std::string saved = read_file(f / "saved.xml");
         EXPECT_EQ(count_of(saved, "<tmap>"), 1u);
         const Outcome again = run_in(f, std::string("'") + QV_HEADLESS +
                                             "' saved.xml --no-run --save again.xml > /dev/null");
         EXPECT_EQ(again.exit_code, 0);
         EXPECT_EQ(again.err, "");
         EXPECT_EQ(read_file(f / "again.xml"), saved);
       }},
      {"31 map times",
       [&](const fs::path& f) { write_file(f / "tiny.xml", with_map_times(tiny, 31, 31)); },
       "qv-headless tiny.xml --no-run --save saved.xml > /dev/null", 0,
       "qv-headless: The file has 31 map times; only the first 25 are kept.\n",
       [](const fs::path& f) {
         const std::string saved = read_file(f / "saved.xml");
         EXPECT_EQ(count_of(saved, "<tmap>"), 25u);
         EXPECT_NE(saved.find("<value>25</value><tmap>"), std::string::npos);
       }},
  };
  std::string not_mounted;
  for (const RunnerCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = fresh_folder(c.name);
    write_file(folder / "tiny.xml", tiny);
    if (c.file_system != nullptr) {
      fs::create_directory(folder / "fs");
      if (mount("tmpfs", (folder / "fs").c_str(), "tmpfs", 0, c.file_system) != 0) {
        not_mounted += std::string(" \"") + c.name + "\"";
        continue;
      }
    }
    c.make(folder);
    std::string arguments = c.arguments;
    const auto runner = arguments.find("qv-headless");
    arguments.replace(runner, 11, std::string("'") + QV_HEADLESS + "'");
    const Outcome outcome = run_in(folder, arguments);
    EXPECT_EQ(outcome.exit_code, c.exit_code) << outcome.err;
    if (c.err.empty()) {
      EXPECT_EQ(outcome.err, "");
    } else {
      EXPECT_NE(outcome.err.find(c.err), std::string::npos) << outcome.err;
    }
    fs::remove(folder / "stderr.txt");
    if (c.check) c.check(folder);
    if (c.file_system != nullptr) umount2((folder / "fs").c_str(), MNT_DETACH);
  }
  fs::remove_all(base_folder());
  if (!not_mounted.empty()) GTEST_SKIP() << "no file system could be mounted (root only) for" << not_mounted;
}

}  // namespace
