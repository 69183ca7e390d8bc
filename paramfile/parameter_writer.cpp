/*
 * Serialises the parameter block and the user's positions as an XML document in the element order
 * the loader reads. That order is the leading scalars, nmaps with its tmap children inside it,
 * calpos when idncha is 2, the trailing scalars, then vespos when ivesi is 2. The document is
 * built in memory with the libxml2 text writer under the C numeric locale, and its bytes go to the
 * path through FileReplacement only after the whole build succeeded. ElementWriter stops at the
 * first failing writer call. Progress and failure lines go to standard output, and the result is 1
 * or -1.
 */
#include "parameter_writer.h"

#include <libxml/xmlwriter.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "c_numeric_locale.h"
#include "file_replacement.h"
#include "parameter_elements.h"
#include "parameter_file.h"

namespace qv {
namespace {

constexpr const char* kEncoding = "ISO-8859-1";
constexpr const char* kCreateWriterLine = "testXmlwriterFilename1: Error creating the xml writer\n";

// The step whose failure ends the write, each with its line on standard output.
enum class Step { kStartElement, kDescription, kValue, kEndElement };

const char* failure_line(Step step) {
  switch (step) {
    case Step::kStartElement:
      return "testXmlwriterFilename5: Error at xmlTextWriterStartElement\n";
    case Step::kDescription:
      return "testXmlwriterFilename6: Error at xmlTextWriterStartElement\n";
    case Step::kValue:
      return "testXmlwriterFilename8: Error at xmlTextWriterStartElement\n";
    case Step::kEndElement:
      return "testXmlwriterFilename9: Error at xmlTextWriterEndElement\n";
  }
  // This point is reached only for a value outside the four enumerators.
  return "";
}

const xmlChar* xml(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// One write in progress: every call checks the writer's answer, and the first
// failure prints its line and turns every later call into a no-op.
class ElementWriter {
 public:
  explicit ElementWriter(xmlTextWriterPtr writer) : writer_(writer) {}

  bool ok() const { return ok_; }

  // tmap passes Step::kValue here, so a failure to start it prints the value-step line.
  void start(const char* name, Step step = Step::kStartElement) {
    if (ok_) check(xmlTextWriterStartElement(writer_, xml(name)), step);
  }
  void end() {
    if (ok_) check(xmlTextWriterEndElement(writer_), Step::kEndElement);
  }

  void description(const char* text) {
    if (ok_) check(xmlTextWriterWriteElement(writer_, xml("description"), xml(text)),
          Step::kDescription);
  }
  void int_element(const char* name, int value) {
    if (ok_) check(xmlTextWriterWriteFormatElement(writer_, xml(name), "%d", value), Step::kValue);
  }
  void float_element(const char* name, float value) {
    // "%f" always prints six decimals, for example 2.5 becomes "2.500000". The C locale set in
    // write_parameter_file makes the separator '.', which is what the reader's strtod expects
    // under the same locale.
    if (ok_) check(xmlTextWriterWriteFormatElement(writer_, xml(name), "%f",
                                          static_cast<double>(value)),
          Step::kValue);
  }

  void scalar(const ScalarElement& element, const ParameterBlock& params) {
    start(element.name);
    description(element.description);
    if (element.float_field != nullptr) {
      float_element("value", params.*element.float_field);
    } else if (element.int_field == &ParameterBlock::icondit) {
      // Any icondit value held in the block is ignored here.
      int_element("value", 1);  // the file always asks for timing
    } else {
      int_element("value", params.*element.int_field);
    }
    // nmaps is left open so that map_times can nest the tmap elements inside it, which is where
    // map_time looks for them; map_times closes it.
    if (element.int_field != &ParameterBlock::nmaps) end();
  }

  void map_times(const ParameterBlock& params) {
    // A damaged count must not read past the table: write at most its slots.
    const int count = std::min(params.nmaps, kTmapSlots);
    for (int k = 1; k <= count; ++k) {
      start("tmap", Step::kValue);
      description(kTmapDescription);
      // Slot k - 1 is written as map k, which is the layout set_outputs leaves.
      float_element("value", params.tmap[static_cast<std::size_t>(k - 1)]);
      end();
    }
    end();  // nmaps
  }

  void positions(const char* name, int count, const std::array<int, kMaxObjects>& xs,
                 const std::array<int, kMaxObjects>& ys, bool print_x) {
    start(name);
    // Positions are capped at the table size, and the loop also stops once any writer call has
    // failed.
    const int pairs = std::min(count, kMaxObjects);
    for (int j = 0; j < pairs && ok_; ++j) {
      // When print_x is set, as it is for vespos, each x coordinate is also printed to standard
      // output.
      if (print_x) std::printf("auxiev----------------:%d\n", xs[static_cast<std::size_t>(j)]);
      int_element("x", xs[static_cast<std::size_t>(j)]);
      int_element("y", ys[static_cast<std::size_t>(j)]);
    }
    end();
  }

 private:
  // Records the first failure; callers skip every step after it.
  void check(int result, Step step) {
    if (result >= 0) return;
    ok_ = false;
    std::fputs(failure_line(step), stdout);
  }

  xmlTextWriterPtr writer_;
  bool ok_ = true;
};

int fail(const char* line) {
  std::fputs(line, stdout);
  return -1;
}

// The path's fifth character, or nothing for a shorter path.
void print_path_line(const char* path) {
  // Index 4 is read only when the path has at least five characters.
  if (std::strlen(path) >= 5) {
    std::printf("PATH-----------------------------------:%c\n", path[4]);
  } else {
    std::printf("PATH-----------------------------------:\n");
  }
}

int write_document(xmlTextWriterPtr writer, const ParameterBlock& params,
                   const UserPositions& positions) {
  if (xmlTextWriterStartDocument(writer, nullptr, kEncoding, nullptr) < 0)
    return fail("testXmlwriterFilename2: Error at xmlTextWriterStartDocument\n");
  if (xmlTextWriterStartElement(writer, xml("input")) < 0)
    return fail("testXmlwriterFilename3: Error at xmlTextWriterStartElement\n");

  ElementWriter out(writer);
  for (const ScalarElement& element : kLeadingScalars) out.scalar(element, params);
  out.map_times(params);
  // A failure among the scalars or map times stops the document before any positions are written.
  if (!out.ok()) return -1;

  // The count is printed even when no calpos element follows.
  std::printf("NCHA-----------------------------------:%d\n", params.ncha);
  if (params.idncha == 2 && params.ncha > 0)
    out.positions("calpos", params.ncha, positions.calpos_x, positions.calpos_y, false);

  for (const ScalarElement& element : kTrailingScalars) out.scalar(element, params);
  if (!out.ok()) return -1;

  std::printf("NVESTOT-----------------------------------:%d\n", params.nvestot);
  if (params.ivesi == 2 && params.nvestot > 0)
    out.positions("vespos", params.nvestot, positions.vespos_x, positions.vespos_y, true);

  // This closes the root `input` element opened by write_document.
  out.end();  // input
  if (!out.ok()) return -1;
  if (xmlTextWriterEndDocument(writer) < 0)
    return fail("testXmlwriterFilename: Error at xmlTextWriterEndDocument\n");
  return 1;
}

// The whole document, built in memory by the text writer; -1 after the
// failing step's line.
int build_document(std::string& bytes, const ParameterBlock& params,
                   const UserPositions& positions) {
  xmlBufferPtr buffer = xmlBufferCreate();
  if (buffer == nullptr) return fail(kCreateWriterLine);
  xmlTextWriterPtr writer = xmlNewTextWriterMemory(buffer, 0);
  if (writer == nullptr) {
    xmlBufferFree(buffer);
    return fail(kCreateWriterLine);
  }
  const int result = write_document(writer, params, positions);
  xmlFreeTextWriter(writer);  // flushes what it still holds into the buffer
  if (result == 1) {
    // The buffer is copied out only when the whole document succeeded, so a failed build leaves
    // bytes empty.
    bytes.assign(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                 static_cast<std::size_t>(xmlBufferLength(buffer)));
  }
  xmlBufferFree(buffer);
  return result;
}

}  // namespace

int write_parameter_file(const char* path, const ParameterBlock& params,
                         const UserPositions& positions, SaveError* error) {
  print_path_line(path);
  // The locale guard lives for the entire call, covering every "%f" conversion made while the
  // document is built.
  const CNumericLocale c_numbers;
  FileReplacement file(path);
  // The destination is opened before any XML is built, so an unwritable path fails without
  // composing the document.
  if (!file.opened()) {
    if (error != nullptr) *error = file.error();
    // An open failure prints the create-writer line first, then the reason from FileReplacement.
    fail(kCreateWriterLine);
    std::printf("Error saving the parameter file: cannot write %s: %s\n", path,
                file.error().reason.c_str());
    return -1;
  }
  std::string bytes;
  if (build_document(bytes, params, positions) != 1) {
    // The failing step has already printed its own line, so the caller receives only this general
    // text.
    if (error != nullptr) *error = SaveError{"The parameter file could not be composed"};
    return -1;
  }
  // Nothing is handed to the file until the whole document exists in memory.
  if (!file.commit(bytes)) {
    if (error != nullptr) *error = file.error();
    std::printf("Error saving the parameter file: cannot write %s: %s\n", path,
                save_error_text(file.error()).c_str());
    return -1;
  }
  return 1;
}

// This overload is for callers that need only the 1 or -1 result and no reason.
int save_parameter_file(const char* path) { return save_parameter_file(path, nullptr); }

int save_parameter_file(const char* path, SaveError* error) {
  return write_parameter_file(path, engine().params, engine().user, error);
}

}  // namespace qv
