#include "parsed_file.h"

#include <libxml/parser.h>
#include <libxml/xmlversion.h>

#include <cstring>

namespace qv {
namespace {

// No network, no entity substitution, no external DTD: a parameter file is
// self-contained, so parsing must never reach outside it.
constexpr int kParseOptions = XML_PARSE_NONET;

constexpr int kOldestCompatibleLibxml = 20614;

}  // namespace

ParsedFile::ParsedFile(const char* path) {
  xmlCheckVersion(kOldestCompatibleLibxml);
  doc_ = xmlReadFile(path, nullptr, kParseOptions);
}

ParsedFile::~ParsedFile() {
  if (doc_ != nullptr) xmlFreeDoc(doc_);
}

bool ParsedFile::declares_doctype() const {
  return doc_ != nullptr && (doc_->intSubset != nullptr || doc_->extSubset != nullptr);
}

xmlNodePtr ParsedFile::top_element(const char* name) const {
  if (doc_ == nullptr) return nullptr;
  return child_element(xmlDocGetRootElement(doc_), name);
}

bool is_element(const xmlNode* node, const char* name) {
  return node != nullptr && node->type == XML_ELEMENT_NODE &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

xmlNodePtr child_element(const xmlNode* parent, const char* name) {
  if (parent == nullptr) return nullptr;
  return forward_to(parent->children, name);
}

xmlNodePtr forward_to(xmlNodePtr node, const char* name) {
  while (node != nullptr && !is_element(node, name)) node = node->next;
  return node;
}

std::string text_of(const xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  if (content == nullptr) return {};
  std::string text(reinterpret_cast<const char*>(content));
  xmlFree(content);
  return text;
}

}  // namespace qv
