/*
 * Reads a parameter file into a libxml2 document while bounding the work and memory the parse can
 * take. The constructor reads the bytes, and parse then scans the raw text for an element with too
 * many attributes. Only after that does it hand the bytes to libxml2, with NodeBudget's handlers
 * wrapped around the parser's own element and CDATA builders, so every element, attribute and
 * CDATA section is counted as it is built. Either refusal leaves doc_ null and refusal_ set. The
 * free functions at the end walk the resulting tree for the element readers.
 */
#include "parsed_file.h"

#include <libxml/parser.h>
#include <libxml/SAX2.h>
#include <libxml/xmlversion.h>

#include <cstring>

#include "parameter_source.h"

namespace qv {
namespace {

// No network, no entity substitution, no external DTD: a parameter file is
// self-contained, so parsing must never reach outside it. Without
// XML_PARSE_HUGE libxml2 also bounds the nesting depth and the length of
// one text.
constexpr int kParseOptions = XML_PARSE_NONET;

// Passed to xmlCheckVersion in parse, which checks the libxml2 linked at run time against it.
constexpr int kOldestCompatibleLibxml = 20614;

// True when a start tag of text carries more than `limit` attributes (its
// '=' signs outside quoted values). Comments, CDATA sections, processing
// instructions, end tags and declarations are passed over. One pass.
bool element_with_many_attributes(const std::string& text, int limit) {
  // Gives the index just past the next `end` at or after from, or the text's end when there is
  // none, so an unclosed comment or section ends the scan.
  const auto skip_past = [&](std::size_t from, const char* end) {
    const std::size_t at = text.find(end, from);
    return at == std::string::npos ? text.size() : at + std::strlen(end);
  };
  std::size_t i = 0;
  while ((i = text.find('<', i)) != std::string::npos) {
    if (text.compare(i, 4, "<!--") == 0) {
      i = skip_past(i + 4, "-->");
    } else if (text.compare(i, 9, "<![CDATA[") == 0) {
      i = skip_past(i + 9, "]]>");
    } else if (text.compare(i, 2, "<?") == 0) {
      i = skip_past(i + 2, "?>");
    } else if (i + 1 < text.size() && (text[i + 1] == '!' || text[i + 1] == '/')) {
      ++i;
    } else {
      // Counts '=' signs outside quotes up to the tag's '>'. A '<' also ends the count and leaves
      // i on that '<', so the outer find starts a new tag there. With limit 32, a tag with 33
      // unquoted '=' returns true at the 33rd.
      int attributes = 0;
      char quote = 0;
      for (++i; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '=') {
          if (++attributes > limit) return true;
        } else if (c == '>' || c == '<') {
          break;
        }
      }
    }
  }
  return false;
}

// Counts the nodes the parse builds and stops it past the limit. The
// parser's own handlers build the document; comments and processing
// instructions, which no reader looks at, are not kept.
struct NodeBudget {
  startElementNsSAX2Func build_element = nullptr;
  cdataBlockSAXFunc build_cdata = nullptr;
  long nodes = 0;
  bool exceeded = false;

  static NodeBudget& of(void* context) {
    return *static_cast<NodeBudget*>(static_cast<xmlParserCtxtPtr>(context)->_private);
  }
  // Adds count to the running total. Past kMaxParameterFileNodes it marks the budget and stops the
  // parser, so no later handler builds anything.
  bool charge(void* context, long count) {
    nodes += count;
    if (nodes <= kMaxParameterFileNodes) return true;
    exceeded = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
    return false;
  }
  static void element(void* context, const xmlChar* localname, const xmlChar* prefix,
                      const xmlChar* uri, int nb_namespaces, const xmlChar** namespaces,
                      int nb_attributes, int nb_defaulted, const xmlChar** attributes) {
    NodeBudget& budget = of(context);
    // An element costs one node plus one per attribute and namespace declaration. Once the budget
    // is over, the element is not built at all.
    if (!budget.charge(context, 1L + nb_attributes + nb_namespaces)) return;
    budget.build_element(context, localname, prefix, uri, nb_namespaces, namespaces,
                         nb_attributes, nb_defaulted, attributes);
  }
  static void cdata(void* context, const xmlChar* value, int length) {
    NodeBudget& budget = of(context);
    if (budget.charge(context, 1)) budget.build_cdata(context, value, length);
  }
};

}  // namespace

ParsedFile::ParsedFile(const char* path) {
  std::string bytes;
  if (!read_parameter_source(path, bytes, refusal_)) return;
  parse(bytes, path);
}

void ParsedFile::parse(const std::string& bytes, const char* url) {
  xmlCheckVersion(kOldestCompatibleLibxml);
  if (element_with_many_attributes(bytes, kMaxAttributesPerElement)) {
    refusal_ = std::string("Can't open ") + url + ": an element carries more than " +
               std::to_string(kMaxAttributesPerElement) +
               " attributes; a parameter file has none.";
    return;
  }
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  // Without a context, doc_ stays null and refusal_ stays empty, so the file reads as one that was
  // not well-formed.
  if (context == nullptr) return;
  NodeBudget budget;
  // The parser's own handlers are saved before being replaced, so the wrappers can still build the
  // tree after charging the budget.
  budget.build_element = context->sax->startElementNs;
  budget.build_cdata = context->sax->cdataBlock;
  context->sax->startElementNs = &NodeBudget::element;
  context->sax->cdataBlock = &NodeBudget::cdata;
  context->sax->comment = nullptr;
  context->sax->processingInstruction = nullptr;
  // of() finds the budget through _private, so this must be set before reading. The budget lives
  // on this frame until after the context is freed.
  context->_private = &budget;
  doc_ = xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()), url, nullptr,
                           kParseOptions);
  xmlFreeParserCtxt(context);
  // Any document returned by the stopped parse is freed, so a file over the limit yields only the
  // refusal.
  if (budget.exceeded) {
    if (doc_ != nullptr) xmlFreeDoc(doc_);
    doc_ = nullptr;
    refusal_ = std::string("Can't open ") + url + ": it holds more than " +
               std::to_string(kMaxParameterFileNodes) +
               " elements and attributes, more than a parameter file can have.";
  }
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

// xmlNodeGetContent allocates the joined text of the node and its descendants. The text is copied
// into the string and then released with xmlFree.
std::string text_of(const xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  if (content == nullptr) return {};
  std::string text(reinterpret_cast<const char*>(content));
  xmlFree(content);
  return text;
}

}  // namespace qv
