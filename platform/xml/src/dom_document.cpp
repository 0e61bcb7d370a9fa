// The DOMDocument60 object: loading, node creation, properties and the parse error, and the
// IStream that a document answers with its text.
#include "dom_node.h"

#include "xml_parse.h"
#include "xml_select.h"
#include "xml_write.h"

#include <win/comptr.h>

#include <plat/com.h>
#include <plat/parse_failure.h>

#include <algorithm>
#include <cstring>

namespace plat::xml {
namespace {

// Makes a tree with a document but no root element. The settings that outlive a load, whitespace
// handling and selection namespaces, are copied when a tree is given to take them from.
std::shared_ptr<Tree> EmptyTree(const Tree* settingsFrom) {
  auto tree = std::make_shared<Tree>();
  tree->doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  if (!tree->doc) throw std::bad_alloc();
  if (settingsFrom) {
    tree->preserveWhiteSpace = settingsFrom->preserveWhiteSpace;
    tree->selectionNamespaces = settingsFrom->selectionNamespaces;
  }
  return tree;
}

// Holds its own copy of the failure, so an error object fetched earlier keeps its values when the
// document is loaded again.
class ParseErrorObject final : public Counted<NoDispatch<IXMLDOMParseError>> {
 public:
  explicit ParseErrorObject(ParseFailure failure) : failure_(std::move(failure)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The three interfaces are one inheritance chain, so the same pointer answers them all.
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDispatch) &&
        !IsEqualIID(iid, IID_IXMLDOMParseError))
      return E_NOINTERFACE;
    *out = static_cast<IXMLDOMParseError*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_errorCode(LONG* out) override { return Put(out, failure_.code); }
  HRESULT STDMETHODCALLTYPE get_reason(BSTR* out) override {
    return Guarded([&] { return ToBstr(failure_.reason, out); });
  }
  HRESULT STDMETHODCALLTYPE get_line(LONG* out) override { return Put(out, failure_.line); }
  HRESULT STDMETHODCALLTYPE get_linepos(LONG* out) override { return Put(out, failure_.column); }

 private:
  HRESULT Put(LONG* out, long v) {
    if (!out) return E_POINTER;
    *out = static_cast<LONG>(v);
    return S_OK;
  }
  ParseFailure failure_;
};

// A read-only stream over the document's text as it stood when the stream was asked for.
class DocumentStream final : public Counted<IStream> {
 public:
  DocumentStream(IUnknown* document, std::string bytes) : document_(document), bytes_(std::move(bytes)) {}

  // Only the two stream interfaces are answered here. Anything else, IUnknown included, is asked
  // of the document, so the stream and the document show the same COM identity.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(iid, IID_IStream) || IsEqualIID(iid, IID_ISequentialStream)) {
      *out = static_cast<IStream*>(this);
      AddRef();
      return S_OK;
    }
    return document_->QueryInterface(iid, out);
  }
  HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG count, ULONG* read) override {
    // A null buffer is accepted when nothing is asked for.
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    // Seek may have put the position past the end; without this test the subtraction would wrap
    // around to a huge count.
    uint64_t left = pos_ < bytes_.size() ? bytes_.size() - pos_ : 0;
    ULONG n = static_cast<ULONG>(std::min<uint64_t>(left, count));
    if (n) std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    if (read) *read = n;
    // A short read is reported as S_FALSE. With 10 bytes and the position at 8, a read of 4 copies
    // 2, moves to 10 and returns S_FALSE; the next one copies 0.
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG* written) override {
    if (written) *written = 0;
    return STG_E_ACCESSDENIED;
  }
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
    // An unknown origin yields -1 and is refused by the next test, since the valid bases are never
    // negative.
    int64_t base = origin == STREAM_SEEK_SET ? 0 : origin == STREAM_SEEK_CUR ? static_cast<int64_t>(pos_)
                 : origin == STREAM_SEEK_END ? static_cast<int64_t>(bytes_.size()) : -1;
    if (base < 0) return STG_E_INVALIDFUNCTION;
    int64_t target = base + move.QuadPart;
    // A position before the start is refused and pos_ stays unchanged; one past the end is
    // allowed. With 10 bytes, moving by -4 from the end gives 6.
    if (target < 0) return STG_E_INVALIDFUNCTION;
    pos_ = static_cast<uint64_t>(target);
    if (position) position->QuadPart = pos_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }
  HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  // Writes are refused, so there is never anything to commit or to revert, and both simply
  // succeed.
  HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override {
    if (!stat) return STG_E_INVALIDPOINTER;
    // Zeroing also leaves the name pointer null, so the caller has no name to free, whatever the
    // flag argument asked for.
    std::memset(stat, 0, sizeof *stat);
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = bytes_.size();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IStream** clone) override {
    if (clone) *clone = nullptr;
    return E_NOTIMPL;
  }

 private:
  // This reference keeps the document alive as long as the stream is, which QueryInterface needs
  // in order to forward to it.
  win::ComPtr<IUnknown> document_;
  std::string bytes_;
  uint64_t pos_ = 0;
};

// Appends everything the stream delivers to *bytes. On a failed read, the part read so far stays
// there and the stream's error is returned.
HRESULT ReadAll(ISequentialStream* stream, std::string* bytes) {
  char chunk[65536];
  while (true) {
    ULONG got = 0;
    HRESULT hr = stream->Read(chunk, sizeof chunk, &got);
    if (FAILED(hr)) return hr;
    // A stream that claims more than it was given room for is refused; appending that count would
    // read beyond chunk.
    if (got > sizeof chunk) return E_FAIL;
    bytes->append(chunk, got);
    // Checked after each chunk, so a very long or endless stream costs at most one chunk beyond
    // the limit.
    if (bytes->size() > kMaxDocumentBytes) return S_OK;  // the parser refuses it
    // Tested after the append, because a stream may return its last bytes together with S_FALSE. A
    // short read with S_OK is not the end, and the loop goes on.
    if (got == 0 || hr == S_FALSE) return S_OK;
  }
}

class Document final : public Counted<NodeObject<IXMLDOMDocument2>> {
 public:
  // The ref starts empty because the tree exists only once the base is built. The cast works
  // because an xmlDoc begins with the same common fields as an xmlNode, type among them.
  Document() : Counted(EmptyTree(nullptr), NodeRef{}) { ref.node = reinterpret_cast<xmlNodePtr>(tree->doc); }

  HRESULT STDMETHODCALLTYPE get_documentElement(IXMLDOMElement** out) override {
    return Guarded([&]() -> HRESULT {
      if (!out) return E_POINTER;
      *out = nullptr;
      xmlNodePtr root = xmlDocGetRootElement(tree->doc);
      // A new document, or one whose load failed, has no root element; that gives S_FALSE and
      // null.
      if (!root) return S_FALSE;
      *out = static_cast<IXMLDOMElement*>(WrapNode(tree, root));
      return S_OK;
    });
  }

  HRESULT STDMETHODCALLTYPE createElement(BSTR name, IXMLDOMElement** out) override {
    VARIANT type;
    VariantInit(&type);
    type.vt = VT_I4;
    type.lVal = NODE_ELEMENT;
    // A null out is caught by createNode. On success the object written there was made for an
    // element node, so it can be used as IXMLDOMElement.
    return createNode(type, name, nullptr, reinterpret_cast<IXMLDOMNode**>(out));
  }

  HRESULT STDMETHODCALLTYPE createNode(VARIANT type, BSTR name, BSTR uri, IXMLDOMNode** out) override {
    return Guarded([&]() -> HRESULT {
      if (!out) return E_POINTER;
      *out = nullptr;
      std::string kindText;
      // A type given as a string is refused. Numbers of other variant types are brought to one
      // form through text: the integer 1 becomes "1" and then 1 again, which is NODE_ELEMENT.
      if (type.vt == VT_BSTR || !VariantText(type, &kindText)) return E_INVALIDARG;
      long kind = std::strtol(kindText.c_str(), nullptr, 10);
      xmlNodePtr n = nullptr;
      std::string qname = FromBstr(name), ns = FromBstr(uri);
      switch (kind) {
        case NODE_ELEMENT:
        case NODE_ATTRIBUTE: {
          // Must come before the general path, which would take "xmlns:p" for a prefixed name and
          // demand a namespace URI. The uri argument is not used for declarations.
          if (kind == NODE_ATTRIBUTE && IsDeclarationName(qname)) {
            // A declaration to be: an attribute without namespace until it is attached.
            xmlAttrPtr a = xmlNewDocProp(tree->doc, X(qname), nullptr);
            n = reinterpret_cast<xmlNodePtr>(a);
            break;
          }
          if (xmlValidateQName(X(qname), 0) != 0) return E_INVALIDARG;
          std::string prefix, local;
          SplitQName(qname, &prefix, &local);
          // A prefix needs a URI. The reverse is allowed: a URI without a prefix puts the node in
          // that namespace with an unprefixed name.
          if (!prefix.empty() && ns.empty()) return E_INVALIDARG;
          // The new node has no element around it that could declare the namespace, so the tree's
          // pool provides it.
          xmlNsPtr space = ns.empty() ? nullptr : tree->PoolNs(prefix, ns);
          if (!ns.empty() && !space) return E_OUTOFMEMORY;
          if (kind == NODE_ELEMENT) {
            // Only the local part is stored as the name; the prefix is reached through the
            // namespace.
            n = xmlNewDocNode(tree->doc, space, X(local), nullptr);
          } else {
            xmlAttrPtr a = xmlNewDocProp(tree->doc, X(local), nullptr);
            if (a) a->ns = space;
            n = reinterpret_cast<xmlNodePtr>(a);
          }
          break;
        }
        // Text, CDATA and comment nodes start empty and ignore the name; the caller fills them
        // afterwards by setting their value or text.
        case NODE_TEXT: n = xmlNewDocText(tree->doc, X("")); break;
        case NODE_CDATA_SECTION: n = xmlNewCDataBlock(tree->doc, X(""), 0); break;
        case NODE_COMMENT: n = xmlNewDocComment(tree->doc, X("")); break;
        case NODE_PROCESSING_INSTRUCTION:
          // A processing instruction's target must be an NCName, so a colon in it is refused.
          if (xmlValidateNCName(X(qname), 0) != 0) return E_INVALIDARG;
          n = xmlNewDocPI(tree->doc, X(qname), nullptr);
          break;
        default:
          return E_INVALIDARG;
      }
      // One check for all the kinds: each libxml2 constructor above returns null when memory runs
      // out.
      if (!n) return E_OUTOFMEMORY;
      // The node has no parent yet, so the tree is told of it before an object is made for it.
      tree->Detach(n);
      *out = WrapNode(tree, n);
      return S_OK;
    });
  }

  HRESULT STDMETHODCALLTYPE load(VARIANT source, VARIANT_BOOL* success) override {
    return Guarded([&]() -> HRESULT {
      if (success) *success = VARIANT_FALSE;
      // Only objects are accepted; a string naming a file or address gives E_INVALIDARG and leaves
      // the current document alone. IDispatch derives from IUnknown, so punkVal is right for both
      // types.
      IUnknown* unknown = (source.vt == VT_UNKNOWN || source.vt == VT_DISPATCH) ? source.punkVal : nullptr;
      if (!unknown) return E_INVALIDARG;
      win::ComPtr<ISequentialStream> stream;
      // Reading is all that is needed, so the smaller interface is tried first; IStream is the
      // fallback for an object that answers only to that.
      if (FAILED(unknown->QueryInterface(IID_ISequentialStream, stream.PutVoid()))) {
        win::ComPtr<IStream> full;
        if (FAILED(unknown->QueryInterface(IID_IStream, full.PutVoid()))) return E_INVALIDARG;
        stream = full.Get();
      }
      std::string bytes;
      HRESULT hr = ReadAll(stream.Get(), &bytes);
      if (FAILED(hr)) {
        // The bytes already read are not parsed. The document becomes empty, and the parse error
        // carries the stream's own error code with no position.
        Reset(ParseFailure{static_cast<long>(hr), "The stream could not be read.", 0, 0});
        return hr;
      }
      return Load(bytes, false, success);
    });
  }

  HRESULT STDMETHODCALLTYPE get_parseError(IXMLDOMParseError** out) override {
    return Guarded([&]() -> HRESULT {
      if (!out) return E_POINTER;
      *out = MakeObject<ParseErrorObject>(failure_);
      return S_OK;
    });
  }

  HRESULT STDMETHODCALLTYPE get_async(VARIANT_BOOL* out) override {
    if (!out) return E_POINTER;
    *out = async_ ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  // Loading is always synchronous; the flag is only kept.
  HRESULT STDMETHODCALLTYPE put_async(VARIANT_BOOL async) override {
    async_ = async != VARIANT_FALSE;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE loadXML(BSTR xml, VARIANT_BOOL* success) override {
    // The flag true tells Parse that the input came as text from a string; load passes false for
    // raw bytes.
    return Guarded([&]() -> HRESULT { return Load(FromBstr(xml), true, success); });
  }

  HRESULT STDMETHODCALLTYPE get_preserveWhiteSpace(VARIANT_BOOL* out) override {
    if (!out) return E_POINTER;
    *out = tree->preserveWhiteSpace ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_preserveWhiteSpace(VARIANT_BOOL preserve) override {
    // The flag sits in the tree shared with the node objects, so it affects the text they return
    // at once. Nodes already parsed are not changed; the next load is parsed with the new value.
    tree->preserveWhiteSpace = preserve != VARIANT_FALSE;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE setProperty(BSTR name, VARIANT value) override {
    return Guarded([&]() -> HRESULT {
      std::string key = FromBstr(name), text;
      if (value.vt != VT_BSTR) return E_INVALIDARG;
      text = FromBstr(value.bstrVal);
      if (key == "SelectionLanguage") return text == "XPath" ? S_OK : E_FAIL;
      if (key == "SelectionNamespaces") {
        // Parsed into a local first, so a malformed string leaves both the earlier bindings and
        // the earlier text in force.
        NamespaceBindings bindings;
        if (!ParseSelectionNamespaces(text, &bindings)) return E_FAIL;
        tree->selectionNamespaces = std::move(bindings);
        // The text is kept as given because getProperty returns it unchanged. It stays valid over
        // loads, as the bindings are carried to each new tree.
        selectionText_ = text;
        return S_OK;
      }
      return E_FAIL;
    });
  }

  HRESULT STDMETHODCALLTYPE getProperty(BSTR name, VARIANT* value) override {
    return Guarded([&]() -> HRESULT {
      if (!value) return E_POINTER;
      std::string key = FromBstr(name);
      if (key == "SelectionLanguage") return ToBstrVariant("XPath", value);
      if (key == "SelectionNamespaces") return ToBstrVariant(selectionText_, value);
      VariantInit(value);
      return E_FAIL;
    });
  }

 protected:
  bool QueryMore(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IXMLDOMDocument)) {
      *out = static_cast<IXMLDOMDocument*>(this);
      AddRef();
      return true;
    }
    if (IsEqualIID(iid, IID_IStream) || IsEqualIID(iid, IID_ISequentialStream)) {
      try {
        // Writes out the document at this moment, so each query gives a new stream with its own
        // position. MakeObject returns the object with one reference, which goes to the caller,
        // hence no AddRef.
        DocumentStream* s = MakeObject<DocumentStream>(static_cast<IXMLDOMDocument2*>(this), Write(ref.node));
        *out = static_cast<IStream*>(s);
        return true;
      } catch (const std::bad_alloc&) {
        return false;
      }
    }
    return false;
  }

 private:
  // Shared end of load and loadXML. The new tree is built apart and takes the old one's place only
  // when parsing succeeded.
  HRESULT Load(const std::string& bytes, bool fromText, VARIANT_BOOL* success) {
    ParseFailure failure;
    std::shared_ptr<Tree> loaded = Parse(bytes, fromText, tree->preserveWhiteSpace, &failure);
    if (!loaded) {
      // The thread's account of the failure, for a caller that reports the part it loaded.
      std::string reason = failure.reason;
      while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
      plat::SetParseFailureText("line " + std::to_string(failure.line) + ", column " + std::to_string(failure.column) +
                                ": " + reason);
      Reset(failure);
      // Text that does not parse is an expected outcome and not an error HRESULT; callers must
      // look for S_FALSE or read the parse error.
      return S_FALSE;
    }
    plat::ClearParseFailure();
    // The settings belong to the tree, so they must be copied before the old one is let go, or
    // each load would lose them.
    loaded->preserveWhiteSpace = tree->preserveWhiteSpace;
    loaded->selectionNamespaces = tree->selectionNamespaces;
    // Gives up only this document's share. Node objects from before the load hold the old tree too
    // and keep working on it.
    tree = std::move(loaded);
    // Must follow each change of tree; otherwise the document object would still point into the
    // old xmlDoc.
    ref.node = reinterpret_cast<xmlNodePtr>(tree->doc);
    failure_ = ParseFailure{};
    if (success) *success = VARIANT_TRUE;
    return S_OK;
  }

  // After a failed load the document is empty.
  void Reset(const ParseFailure& failure) {
    // EmptyTree has read the settings from the old tree before the assignment releases it.
    tree = EmptyTree(tree.get());
    ref.node = reinterpret_cast<xmlNodePtr>(tree->doc);
    failure_ = failure;
  }

  bool async_ = true;
  ParseFailure failure_;
  std::string selectionText_;
};

HRESULT CreateDocument(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  return Guarded([&]() -> HRESULT {
    Document* d = MakeObject<Document>();
    HRESULT hr = d->QueryInterface(iid, out);
    // Drops the reference from creation. After a successful query the caller's remains; after a
    // failed one this deletes the document.
    d->Release();
    return hr;
  });
}

}  // namespace
}  // namespace plat::xml

// The extern matters: a const object at namespace scope is otherwise private to its source file in
// C++.
extern "C" const CLSID CLSID_DOMDocument60 = {0x88D96A05, 0xF192, 0x11D4,
                                              {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};

namespace plat {
void RegisterXmlClasses() { RegisterComClass(CLSID_DOMDocument60, xml::CreateDocument); }
}  // namespace plat

// Runs when the binary with this code is loaded, so the class is registered without anyone calling
// RegisterXmlClasses.
__attribute__((constructor)) static void RegisterAtLoad() { plat::RegisterXmlClasses(); }
