// XML writer with namespace fix-up (see xml_write.h).
#include "xml_write.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace plat::xml {
namespace {

using Binding = std::pair<std::string, std::string>;  // prefix ("" = default), namespace URI

class Writer {
 public:
  explicit Writer(std::string* out) : out_(*out) {
    scope_.emplace_back("xml", reinterpret_cast<const char*>(XML_XML_NAMESPACE));
  }

  void Node(xmlNodePtr node) {
    switch (node->type) {
      case XML_DOCUMENT_NODE:
        out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        for (xmlNodePtr c = node->children; c; c = c->next) {
          if (c->type == XML_DTD_NODE) continue;
          Node(c);
          out_ += "\n";
        }
        break;
      case XML_ELEMENT_NODE:
        Element(node);
        break;
      case XML_ATTRIBUTE_NODE:
        out_ += QualifiedName(reinterpret_cast<xmlAttrPtr>(node)) + "=\"";
        Escaped(AttributeValue(reinterpret_cast<xmlAttrPtr>(node)), true);
        out_ += "\"";
        break;
      case XML_TEXT_NODE:
        Escaped(S(node->content), false);
        break;
      case XML_CDATA_SECTION_NODE: {
        std::string text = S(node->content);
        size_t pos;
        // "]]>" cannot stand inside one section: split it over two.
        while ((pos = text.find("]]>")) != std::string::npos) {
          out_ += "<![CDATA[" + text.substr(0, pos + 2) + "]]>";
          text.erase(0, pos + 2);
        }
        out_ += "<![CDATA[" + text + "]]>";
        break;
      }
      case XML_COMMENT_NODE:
        out_ += "<!--" + S(node->content) + "-->";
        break;
      case XML_PI_NODE:
        out_ += "<?" + S(node->name);
        if (node->content && *node->content) out_ += " " + S(node->content);
        out_ += "?>";
        break;
      default:
        break;
    }
  }

 private:
  const std::string* Lookup(const std::string& prefix) const {
    for (auto it = scope_.rbegin(); it != scope_.rend(); ++it)
      if (it->first == prefix) return &it->second;
    return nullptr;
  }

  bool DeclaredHere(const std::string& prefix, size_t mark) const {
    for (size_t i = mark; i < scope_.size(); ++i)
      if (scope_[i].first == prefix) return true;
    return false;
  }

  std::string FreshPrefix() const {
    for (unsigned n = 0;; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "ns%u", n);
      if (!Lookup(name)) return name;
    }
  }

  // The prefix under which a name in (prefix, uri) is written on the element whose declarations
  // start at scope_[mark]; a declaration is added when the scope does not bind it yet.
  std::string Bind(std::string prefix, const std::string& uri, bool attribute, size_t mark,
                   std::string* decls) {
    if (attribute && uri.empty()) return std::string();
    if (attribute && prefix.empty()) {
      // An attribute in a namespace needs a prefix: reuse one bound to the URI, else a new one.
      for (auto it = scope_.rbegin(); it != scope_.rend(); ++it)
        if (!it->first.empty() && it->second == uri && Lookup(it->first) == &it->second) return it->first;
      prefix = FreshPrefix();
    }
    const std::string* bound = Lookup(prefix);
    if (bound ? *bound == uri : uri.empty()) return prefix;
    if (DeclaredHere(prefix, mark)) prefix = FreshPrefix();
    scope_.emplace_back(prefix, uri);
    *decls += prefix.empty() ? " xmlns=\"" : " xmlns:" + prefix + "=\"";
    AppendEscaped(decls, uri, true);
    *decls += "\"";
    return prefix;
  }

  void Element(xmlNodePtr e) {
    size_t mark = scope_.size();
    std::string decls, attrs;
    for (xmlNsPtr ns = e->nsDef; ns; ns = ns->next) {
      scope_.emplace_back(S(ns->prefix), S(ns->href));
      decls += " " + DeclarationName(ns) + "=\"";
      AppendEscaped(&decls, S(ns->href), true);
      decls += "\"";
    }
    std::string prefix = Bind(e->ns ? S(e->ns->prefix) : std::string(), e->ns ? S(e->ns->href) : std::string(),
                              false, mark, &decls);
    std::string name = prefix.empty() ? S(e->name) : prefix + ":" + S(e->name);
    for (xmlAttrPtr a = e->properties; a; a = a->next) {
      std::string ap = a->ns ? Bind(S(a->ns->prefix), S(a->ns->href), true, mark, &decls) : std::string();
      attrs += " " + (ap.empty() ? S(a->name) : ap + ":" + S(a->name)) + "=\"";
      AppendEscaped(&attrs, AttributeValue(a), true);
      attrs += "\"";
    }
    out_ += "<" + name + decls + attrs;
    if (!e->children) {
      out_ += "/>";
    } else {
      out_ += ">";
      for (xmlNodePtr c = e->children; c; c = c->next) Node(c);
      out_ += "</" + name + ">";
    }
    scope_.resize(mark);
  }

  static void AppendEscaped(std::string* out, const std::string& text, bool attribute) {
    for (char c : text) {
      switch (c) {
        case '&': *out += "&amp;"; break;
        case '<': *out += "&lt;"; break;
        case '>': *out += "&gt;"; break;
        case '"': if (attribute) *out += "&quot;"; else *out += c; break;
        case '\r': *out += "&#13;"; break;
        case '\n': if (attribute) *out += "&#10;"; else *out += c; break;
        case '\t': if (attribute) *out += "&#9;"; else *out += c; break;
        default: *out += c;
      }
    }
  }

  void Escaped(const std::string& text, bool attribute) { AppendEscaped(&out_, text, attribute); }

  std::string& out_;
  std::vector<Binding> scope_;
};

}  // namespace

std::string Write(xmlNodePtr node) {
  std::string out;
  Writer(&out).Node(node);
  return out;
}

}  // namespace plat::xml
