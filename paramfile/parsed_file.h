// A parameter file parsed into a libxml2 document, shared by the element
// readers of one load.
#pragma once

#include <libxml/tree.h>

#include <string>

namespace qv {

class ParsedFile {
 public:
  // Parses the file without network access, external entities or a DTD.
  // A file that is not well-formed gives a document-less ParsedFile.
  explicit ParsedFile(const char* path);
  ~ParsedFile();
  ParsedFile(const ParsedFile&) = delete;
  ParsedFile& operator=(const ParsedFile&) = delete;

  bool parsed() const { return doc_ != nullptr; }

  // True when the document has a DOCTYPE, the only place where entities can
  // be declared. A parameter file never has one, and references to internal
  // entities would be expanded each time a text is read: such a file could
  // grow without bound in memory, so it is refused before anything is read.
  bool declares_doctype() const;

  // The root's first element child named name, whatever the root is called;
  // null when there is none.
  xmlNodePtr top_element(const char* name) const;

 private:
  xmlDocPtr doc_ = nullptr;
};

// True when node is an element named name.
bool is_element(const xmlNode* node, const char* name);

// The first element child of parent named name (null when none).
xmlNodePtr child_element(const xmlNode* parent, const char* name);

// node itself or the first sibling after it that is an element named name.
xmlNodePtr forward_to(xmlNodePtr node, const char* name);

// The node's whole text; empty when it has none.
std::string text_of(const xmlNode* node);

}  // namespace qv
