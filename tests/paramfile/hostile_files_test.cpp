// Damaged, hostile and degenerate parameter files: each is refused with a
// clear message, or loads and runs soundly.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "parameter_file.h"
#include "parameter_layer.h"
#include "run/run_checks.h"
#include "test_support.h"

namespace qv {
namespace {

// A file that declares one entity and refers to it `references` times.
std::string entity_file(int references) {
  // The entity's text is 100 'x' characters, so each "&e;" would expand to 100 bytes. Twenty
  // thousand references come to 2,000,000 bytes, from about 60 KB of references in the file.
  std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE input [<!ENTITY e \"" +
                     std::string(100, 'x') + "\">]>\n<input><ncha><description/><value>";
  for (int i = 0; i < references; ++i) text += "&e;";
  return text + "</value></ncha></input>\n";
}

// One row of the table: the file text, what loading it should return (1 loaded, -1 refused), the
// error lines expected after the header, and a part of run_refusal's message.
struct HostileCase {
  const char* name;
  std::string text;
  int load;                  // load_parameter_file's result
  std::string errors;        // the error list after its header
  // This is matched as a substring of the full message, so a row may give just a distinctive piece
  // of it.
  std::string refusal;       // what run_refusal's message says; "" when the run may start
  std::function<void()> check = nullptr;
};

TEST(HostileFiles, AreRefusedClearlyOrLoadAndRunSoundly) {
  const std::string base = test::small_block_file();
  // The external-entity row names this file, which holds "42", by path. Its check that ncha stays
  // 0 shows the referenced contents were not read into the value.
  const std::string secret = test::temp_path("secret.txt");
  test::write_bytes(secret, "42");
  // Each error line ends in a blank and a newline, as the list's header does.
  const std::string doctype =
      "The file declares a DOCTYPE or entities, which a parameter file never has: nothing was read \n";
  const std::string no_time_step = "so there is no time step.";
  const std::string too_many_steps =
      "time steps, more than the engine can count (2147483646).";

  // The 1e8 ms row expects 7127999559 steps, over three times the 2147483646 the engine can count,
  // while the 3e38 rows check only the message's end. The -0 row expects "-0" echoed as written.
  // The map-time row refuses NaN and inf each with its own line, while map 2's 2.5 still loads.
  const std::vector<HostileCase> cases = {
      {"valid", base, 1, "", ""},
      // Read as a value, the references would expand to 2 MB of text.
      {"internal entity referenced 20000 times", entity_file(20000), -1, doctype, "",
       [] { EXPECT_EQ(get_ncha(), 0); }},
      {"external entity",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE input [<!ENTITY ext SYSTEM \"file://" + secret +
           "\">]>\n<input><ncha><value>&ext;</value></ncha></input>",
       -1, doctype, "", [] { EXPECT_EQ(get_ncha(), 0); }},
      {"indented", test::indented(base), 1, "", "",
       [] {
         // The same map times as the compact file, in the loaded layout.
         EXPECT_EQ(get_tmap(0), 1.0f);
         // Slots 0 and 1 both hold map 1's time, so the indented file lands in the same slots as
         // the compact one; blanks between elements move nothing.
         EXPECT_EQ(get_tmap(1), 1.0f);
         EXPECT_EQ(get_tmap(2), 2.5f);
         EXPECT_EQ(get_tmap(3), 10.0f);
         EXPECT_EQ(get_fusrat(), 0.5f);
         EXPECT_EQ(get_vespos_x(0), 2);
       }},
      {"map times not finite",
       test::replaced(test::replaced(base, "<value>1.000000</value></tmap>", "<value>NaN</value></tmap>"),
                      "<value>10.000000</value></tmap>", "<value>inf</value></tmap>"),
       -1, "Time of calcium map 1: tmap parse error \nTime of calcium map 3: tmap parse error \n", "",
       [] { EXPECT_EQ(get_tmap(2), 2.5f); }},
      {"radius 0", test::with_value(base, "rbas", "0"), 1, "", "rbas = 0 microns: the cells have no size, " + no_time_step},
      {"radius of letters", test::with_value(base, "rbas", "abc"), -1,
       "Radius of the base of the domain: rbas parse error \n", "", [] { EXPECT_EQ(get_rbas(), -1.0f); }},
      {"radius -0", test::with_value(base, "rbas", "-0"), 1, "", "rbas = -0 microns: the cells have no size"},
      {"radius 1e-45", test::with_value(base, "rbas", "1e-45"), 1, "", "no usable time step"},
      {"diffusion 0", test::with_value(base, "difca", "0"), 1, "",
       "difca = 0 micron**2/s: calcium does not diffuse, " + no_time_step},
      {"diffusion above 2^31", test::with_value(base, "difca", "3e9"), 1, "", too_many_steps},
      {"simulation of 1e8 ms", test::with_value(base, "tsimul", "1e8"), 1, "",
       "Duration of the simulation tsimul = 100000000 ms: 7127999559 " + too_many_steps},
      {"simulation of 3e38 ms", test::with_value(base, "tsimul", "3e38"), 1, "", too_many_steps},
      {"current of 3e38", test::with_value(base, "di0", "3e38"), 1, "",
       "Unitary current per channel di0 = 3e+38 pA: 5.59591e+42 calcium ions in the domain, more "
       "than the engine can count (1073741824)."},
      // Every vesicle's cell would hold 2^31 - 1 sensor sites: hours of reactions.
      {"sensor sites 2^31 - 1", test::with_value(base, "nbst", "2147483647"), 1, "",
       "Number of binding sites of the secretory vesicles nbst = 2147483647: "},
      {"dissociation constant 2^31", test::with_value(base, "dkdf", "2147483648"), 1, "",
       "dkdf = 2147483648 microMol: a bound ion is released with probability"},
  };

  // Rows share one global engine. Each row's checks run right after its own load and before the
  // next row loads.
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(test::load_text(c.text), c.load);
    // The header is there even when nothing failed, so an empty errors field means no error line.
    EXPECT_EQ(parse_error_list(), "Error list: \n" + c.errors);
    // Only a loaded file reaches run_refusal. Refused files are judged by their load result and
    // error list alone.
    if (c.load == 1) {
      const std::string refusal = run_refusal(engine().params);
      if (c.refusal.empty()) {
        EXPECT_EQ(refusal, "");
      } else {
        // On a mismatch the whole message is printed, showing what the run checks said instead.
        EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
      }
    }
    if (c.check) c.check();
  }
}

}  // namespace
}  // namespace qv
