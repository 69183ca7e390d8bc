// A parameter file parsed into a libxml2 document, shared by the element
// readers of one load.
#pragma once

#include <libxml/tree.h>

#include <string>

namespace qv {

class ParsedFile {
 public:
  // Reads the file as read_parameter_source does and parses it without
  // network access, external entities or a DTD. A file that is refused, or
  // is not well-formed, gives a document-less ParsedFile.
  explicit ParsedFile(const char* path);
  ~ParsedFile();
  ParsedFile(const ParsedFile&) = delete;
  ParsedFile& operator=(const ParsedFile&) = delete;

  bool parsed() const { return doc_ != nullptr; }

  // Why the file was not parsed at all, naming it: not a regular file, too
  // large, or more elements or attributes than any parameter file has.
  // Empty when the file was parsed, or read and found not well-formed.
  const std::string& refusal() const { return refusal_; }

  // True when the document has a DOCTYPE, the only place where entities can
  // be declared. A parameter file never has one, and references to internal
  // entities would be expanded each time a text is read: such a file could
  // grow without bound in memory, so it is refused before anything is read.
  bool declares_doctype() const;

  // The root's first element child named name, whatever the root is called;
  // null when there is none.
  xmlNodePtr top_element(const char* name) const;

 private:
  void parse(const std::string& bytes, const char* url);

  xmlDocPtr doc_ = nullptr;
  std::string refusal_;
};

// A parameter file holds about 100 elements and at most 20000 positions'
// x and y: any file with more elements (or attributes) than this is refused
// while it is parsed, which bounds the parsed document's memory.
constexpr int kMaxParameterFileNodes = 100000;
// No element of a parameter file carries attributes; libxml2's check for
// repeated attributes takes time that grows with the square of their number
// in one element, so a file with an element carrying more is refused before
// it is parsed.
constexpr int kMaxAttributesPerElement = 32;

// True when node is an element named name.
bool is_element(const xmlNode* node, const char* name);

// The first element child of parent named name (null when none).
xmlNodePtr child_element(const xmlNode* parent, const char* name);

// node itself or the first sibling after it that is an element named name.
xmlNodePtr forward_to(xmlNodePtr node, const char* name);

// The node's whole text; empty when it has none.
std::string text_of(const xmlNode* node);

}  // namespace qv
