/*
 * Tests the parameter file reader through load_parameter_file and the error list it leaves. It
 * covers a round trip of the small block file, a table of damaged edits with their error lines and
 * the values left behind, the text a single value may hold, a file missing its map count, and
 * check_parameter_file. Each load refills the shared engine block and error list, so every check
 * reads the state of the load just before it. The checks show what a refusal stores: -1 for text
 * that is not a number, and the number itself for some counts above their tables.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "parameter_file.h"
#include "parameter_layer.h"
#include "test_support.h"

namespace qv {
namespace {

// This is the error list's first line, present even after a clean load; each error line after it
// ends in a blank and a newline.
const std::string kHeader = "Error list: \n";

TEST(ParameterReader, RoundTripGivesBackEveryValue) {
  const std::string text = test::small_block_file();
  ASSERT_EQ(test::load_text(text), 1);
  EXPECT_EQ(parse_error_list(), kHeader);

  EXPECT_EQ(engine().params.icondit, 1);  // written as 1 whatever the block held
  EXPECT_EQ(get_imicro(), 1);
  EXPECT_EQ(get_rbas(), 0.5f);
  EXPECT_EQ(get_rdepth(), 0.3f);
  EXPECT_EQ(get_ncha(), 2);
  EXPECT_EQ(get_idncha(), 2);
  EXPECT_EQ(get_deltax(), 0.1f);
  EXPECT_EQ(get_npulses(), 3);
  EXPECT_EQ(get_tpulse(), 1.0f);
  EXPECT_EQ(get_fhz(), 100.0f);
  EXPECT_EQ(get_tsimul(), 25.0f);
  EXPECT_EQ(get_di0(), 0.2f);
  EXPECT_EQ(get_difca(), 220.0f);
  EXPECT_EQ(get_difbf(), 0.0f);
  EXPECT_EQ(get_difbm(), 100.0f);
  EXPECT_EQ(get_caini(), 0.1f);
  EXPECT_EQ(get_bfixed(), 4000.0f);
  EXPECT_EQ(get_bmobil(), 50.0f);
  EXPECT_EQ(get_dkbf(), 1e8f);
  EXPECT_EQ(get_dkdf(), 10.0f);
  EXPECT_EQ(get_dkbm(), 5e8f);
  EXPECT_EQ(get_dkdm(), 0.4f);
  EXPECT_EQ(get_nslice(), 4);
  EXPECT_EQ(get_ibuf(), 1);
  EXPECT_EQ(get_nmaps(), 3);
  EXPECT_EQ(get_ivesi(), 2);
  EXPECT_EQ(get_nvestot(), 1);
  EXPECT_EQ(get_nbst(), 5);
  EXPECT_EQ(get_dkbs(), 1e8f);
  EXPECT_EQ(get_dkds(), 20.0f);
  EXPECT_EQ(get_fusrat(), 0.5f);

  // Loaded layout: slot i holds map i, slot 0 repeats map 1.
  EXPECT_EQ(get_tmap(0), 1.0f);
  EXPECT_EQ(get_tmap(1), 1.0f);
  EXPECT_EQ(get_tmap(2), 2.5f);
  EXPECT_EQ(get_tmap(3), 10.0f);

  EXPECT_EQ(get_calpos_x(0), -3);
  EXPECT_EQ(get_calpos_y(0), 4);
  EXPECT_EQ(get_calpos_x(1), 0);
  EXPECT_EQ(get_calpos_y(1), -5);
  EXPECT_EQ(get_vespos_x(0), 2);
  EXPECT_EQ(get_vespos_y(0), 1);
  // The site counts follow ncha and nvestot, 2 and 1.
  EXPECT_EQ(engine().marks.g_channelSiteCount, 2);
  EXPECT_EQ(engine().marks.g_vesicleSiteCount, 1);
}

// One edit of the base file, its load result, the error lines expected after the header, and
// checks of the block afterwards (null for none).
struct ReaderCase {
  const char* name;
  std::function<std::string(const std::string&)> edit;
  int result;
  std::vector<std::string> lines;  // after the header
  std::function<void()> check;     // what the block holds afterwards
};

TEST(ParameterReader, ErrorTable) {
  const std::string base = test::small_block_file();
  // Cuts from "<rbas>" through the end of "</rbas>", 7 being that closing tag's length, so the
  // edit removes the whole element with its tags.
  const std::string rbas_element = base.substr(
      base.find("<rbas>"), base.find("</rbas>") + 7 - base.find("<rbas>"));
  // Builds an edit that replaces one text with another in the file. from and to are captured by
  // value because the returned lambda outlives this call.
  const auto edit = [](std::string from, std::string to) {
    return [from, to](const std::string& text) { return test::replaced(text, from, to); };
  };

  // Reading goes on past an error: rdepth and fusrat still load after a missing rbas. icondit
  // takes only 0 or 1. A refused number may stay stored, as tpulse keeps -0.5, nmaps 40 and ncha
  // 6000. An empty nbst gives only the element's description, without the parse-error words, and a
  // count beyond int leaves both nvestot and the vesicle site count at -1.
  const std::vector<ReaderCase> cases = {
      {"missing rbas", edit(rbas_element, ""), -1,
       {"Radius of the base of the domain: rbas parse error \n"},
       [] { EXPECT_EQ(get_rbas(), -1.0f); EXPECT_EQ(get_rdepth(), 0.3f); EXPECT_EQ(get_fusrat(), 0.5f); }},
      {"icondit 0 accepted", edit("<value>1</value></icondit>", "<value>0</value></icondit>"), 1, {},
       [] { EXPECT_EQ(engine().params.icondit, 0); }},
      {"icondit 2", edit("<value>1</value></icondit>", "<value>2</value></icondit>"), -1,
       {"logical flag for timing: icondit parse error \n"},
       [] { EXPECT_EQ(engine().params.icondit, -1); }},
      {"imicro 3", edit("<value>1</value></imicro>", "<value>3</value></imicro>"), -1,
       {"Type of domain: imicro parse error \n"}, [] { EXPECT_EQ(get_imicro(), -1); }},
      {"float -0.5", edit("<value>1.000000</value></tpulse>", "<value>-0.5</value></tpulse>"), -1,
       {"Duration of each pulse: tpulse parse error \n"}, [] { EXPECT_EQ(get_tpulse(), -0.5f); }},
      {"float not a number", edit("<value>100.000000</value></fhz>", "<value>nan</value></fhz>"), -1,
       {"Frequency at which the pulses are delivered : fhz parse error \n"}, nullptr},
      // A word where a number belongs is as damaged as an empty value.
      {"integer of letters", edit("<value>3</value></npulses>", "<value>abc</value></npulses>"),
       -1, {"Number of calcium pulses: npulses parse error \n"}, [] { EXPECT_EQ(get_npulses(), -1); }},
      {"float of letters", edit("<value>100000000.000000</value></dkbf>", "<value>fast</value></dkbf>"),
       -1, {"Forward binding rate of the endogenous buffer: dkbf parse error \n"},
       [] { EXPECT_EQ(get_dkbf(), -1.0f); EXPECT_EQ(get_dkdf(), 10.0f); }},
      {"flag of blanks and a sign", edit("<value>1</value></icondit>", "<value> + </value></icondit>"),
       -1, {"logical flag for timing: icondit parse error \n"},
       [] { EXPECT_EQ(engine().params.icondit, -1); }},
      {"calpos coordinate of letters", edit("<calpos><x>-3</x>", "<calpos><x>left</x>"), -1,
       {"calpos parse error \n"}, nullptr},
      {"empty nbst", edit("<value>5</value></nbst>", "<value></value></nbst>"), -1,
       {"Number of binding sites of the secretory vesicles \n"}, [] { EXPECT_EQ(get_nbst(), -1); }},
      {"calpos with an empty first x", edit("<calpos><x>-3</x>", "<calpos><x></x>"), -1,
       {"calpos parse error \n"}, nullptr},
      {"calpos coordinate off the grid", edit("<calpos><x>-3</x>", "<calpos><x>500</x>"), -1,
       {"calpos parse error \n"}, [] { EXPECT_EQ(get_calpos_x(0), 0); }},
      {"vespos x without y", edit("<x>2</x><y>1</y></vespos>", "<x>2</x></vespos>"), -1,
       {"vespos parse error \n"}, nullptr},
      // Fewer pairs than the count: no position is made up for the rest.
      {"calpos ending after the first pair", edit("<y>4</y><x>0</x><y>-5</y>", "<y>4</y>"), -1,
       {"calpos parse error \n"}, nullptr},
      {"vespos one pair short, a stray y at the end",
       [](const std::string& text) {
         // Raises nvestot to 3 but gives two x/y pairs and a lone y, so the pairs fall short while
         // the count itself still loads as 3.
         return test::replaced(test::replaced(text, "<value>1</value></nvestot>", "<value>3</value></nvestot>"),
                               "<vespos><x>2</x><y>1</y></vespos>",
                               "<vespos><x>0</x><y>1</y><x>2</x><y>2</y><y>-1</y></vespos>");
       },
       -1, {"vespos parse error \n"}, [] { EXPECT_EQ(get_nvestot(), 3); }},
      {"vespos without pairs", edit("<vespos><x>2</x><y>1</y></vespos>", "<vespos></vespos>"), -1,
       {"vespos parse error \n"}, nullptr},
      {"nmaps above the table", edit("<value>3</value><tmap>", "<value>40</value><tmap>"), -1,
       {"Number of 2-D calcium maps to be calculated: nmaps parse error \n"},
       [] { EXPECT_EQ(get_nmaps(), 40); EXPECT_EQ(get_tmap(3), 10.0f); EXPECT_EQ(get_tmap(31), -1.0f); }},
      {"ncha above the table", edit("<value>2</value></ncha>", "<value>6000</value></ncha>"), -1,
       {"Number of entry calcium channels: ncha parse error \n"},
       [] { EXPECT_EQ(get_ncha(), 6000); EXPECT_EQ(get_calpos_y(1), -5); }},
      {"nvestot beyond int", edit("<value>1</value></nvestot>", "<value>99999999999</value></nvestot>"),
       -1, {"Number of secretory vesicles: nvestot parse error \n"},
       [] { EXPECT_EQ(get_nvestot(), -1); EXPECT_EQ(engine().marks.g_vesicleSiteCount, -1); }},
  };

  // Each row edits the unchanged base text, so rows never build on each other's edits.
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(test::load_text(c.edit(base)), c.result);
    std::string expected = kHeader;
    for (const std::string& line : c.lines) expected += line;
    EXPECT_EQ(parse_error_list(), expected);
    if (c.check) c.check();
  }
}

// A value is a number, with blanks around it and, for a real number, a unit
// of letters after it; a whole number is digits with an optional sign, in
// the int range. Any other text is refused with the element's line (and -1
// stored), never read as its leading digits.
TEST(ParameterReader, ValueTextsAreNumbersOrRefused) {
  // One value text placed in one element of a fresh small block file.
  struct ValueCase {
    const char* element;
    const char* text;
    std::function<double()> read;  // the value stored
    // Doubles hold both int and float readings. The 0.02f row compares the float as stored,
    // widened to double, so no rounding gap appears.
    double value;                  // when accepted; -1 when refused
    std::string line;              // the error line when refused
  };
  const auto deltax = [] { return double(get_deltax()); };
  const auto ncha = [] { return double(get_ncha()); };
  const auto npulses = [] { return double(get_npulses()); };
  const auto tpulse = [] { return double(get_tpulse()); };
  const auto icondit = [] { return double(engine().params.icondit); };
  const std::string deltax_line = "Spatial resolution in microns: deltax parse error \n";
  const std::string npulses_line = "Number of calcium pulses: npulses parse error \n";
  // The same text can pass in one element and fail in another. "5abc" loads as 5 in tpulse but is
  // refused in npulses, and "1e1" loads as 10 in tsimul but is refused in the whole-number ncha.
  const std::vector<ValueCase> cases = {
      {"deltax", "0,02", deltax, -1, deltax_line},  // a decimal comma: not 0
      {"deltax", "0.02 0.03", deltax, -1, deltax_line},
      {"deltax", "0.02", deltax, 0.02f, ""},
      {"ncha", "1e1", ncha, -1, "Number of entry calcium channels: ncha parse error \n"},
      {"npulses", "5abc", npulses, -1, npulses_line},
      {"npulses", "1.5", npulses, -1, npulses_line},
      {"npulses", "-0.5", npulses, -1, npulses_line},
      {"npulses", "99999999999", npulses, -1, npulses_line},
      {"npulses", "+3", npulses, 3, ""},
      {"nslice", " 7 ", [] { return double(get_nslice()); }, 7, ""},
      {"icondit", "1.0", icondit, -1, "logical flag for timing: icondit parse error \n"},
      {"tpulse", "2.5ms", tpulse, 2.5, ""},
      {"tpulse", "0.500000ms", tpulse, 0.5, ""},
      {"tpulse", "5abc", tpulse, 5, ""},  // letters alone are taken for a unit
      {"tpulse", "\n  2.5 ms\n", tpulse, 2.5, ""},
      {"tpulse", "2.5ms2", tpulse, -1, "Duration of each pulse: tpulse parse error \n"},
      {"tsimul", "1e1", [] { return double(get_tsimul()); }, 10, ""},
  };
  // Each row loads a fresh base file with one value replaced. The stored value is checked for
  // refused rows too, where -1 is expected.
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " '" + c.text + "'");
    EXPECT_EQ(test::load_text(test::with_value(test::small_block_file(), c.element, c.text)),
              c.line.empty() ? 1 : -1);
    EXPECT_EQ(parse_error_list(), kHeader + c.line);
    EXPECT_EQ(c.read(), c.value);
  }
  // Position coordinates are whole numbers too.
  EXPECT_EQ(test::load_text(test::replaced(test::small_block_file(), "<calpos><x>-3</x>",
                                           "<calpos><x>-3.5</x>")),
            -1);
  EXPECT_EQ(parse_error_list(), kHeader + "calpos parse error \n");
}

TEST(ParameterReader, MissingMapCountReadsNoMapTime) {
  const std::string base = test::small_block_file();
  const auto from = base.find("<nmaps>");
  // Cuts from "<nmaps>" through "</nmaps>" (8 characters), which also removes the map times
  // written after the count's value.
  const std::string without = base.substr(0, from) + base.substr(base.find("</nmaps>") + 8);
  test::write_bytes(test::temp_path("no_nmaps.xml"), without);
  // Filling tmap with 7 first shows that no slot is written when the map count is missing.
  engine().params.tmap.fill(7.0f);
  // Loads from a path directly rather than through load_text.
  EXPECT_EQ(load_parameter_file(test::temp_path("no_nmaps.xml").c_str()), -1);
  EXPECT_EQ(get_nmaps(), -1);
  EXPECT_EQ(get_tmap(0), 7.0f);
}

// check_parameter_file looks only at whether the XML is well formed. A lone element that is no
// parameter file passes, an unclosed element fails, and a missing file also gives -1.
TEST(ParameterReader, CheckAcceptsOnlyWellFormedXml) {
  const std::string good = test::temp_path("well_formed.xml");
  const std::string bad = test::temp_path("malformed.xml");
  test::write_bytes(good, "<anything/>");
  test::write_bytes(bad, "<input><rbas></input>");
  EXPECT_EQ(check_parameter_file(good.c_str()), 1);
  EXPECT_EQ(check_parameter_file(bad.c_str()), -1);
  EXPECT_EQ(check_parameter_file(test::temp_path("missing.xml").c_str()), -1);
}

}  // namespace
}  // namespace qv
