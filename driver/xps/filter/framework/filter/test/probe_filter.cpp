// PROBE.DLL: a filter module that shows the print-ticket levels from outside. It passes every
// part on as the default hooks do and, for each page, merges the page's own ticket and writes the
// merged job, document and page tickets into the folder named by the setting PROBE_OUT:
//   page-N-job.xml, page-N-document.xml, page-N-page.xml   (N counts pages from 1 in the job)
//   levels.txt   one line per part: "sequence found=F", "document D found=F",
//                "page N distinct=S found=F" (S: the three levels are separate documents;
//                F: CheckPartFeature of the private feature named by PROBE_FEATURE, "-" without)
// With the setting PROBE_WRITE_TICKETS=1 it also writes each merged level back as the part's new
// ticket (/Probe/Job_PT.xml, /Probe/Document_D_PT.xml, /Probe/Page_N_PT.xml), after a first try
// with an empty part name whose result goes into levels.txt ("writer empty name=0x...").
#include "filter/filter_module.h"
#include "filter/xps_filter_base.h"

#include <plat/settings.h>
#include <win/file.h>
#include <win/sync.h>
#include <win/text.h>

#include <string>

namespace {

using xpsfw::kScopeDocument;
using xpsfw::kScopeJob;
using xpsfw::kScopePage;

// {7A2B3C4D-5E6F-4A8B-9C0D-1E2F3A4B5C6D}
VLDR_DEFINE_GUID(CLSID_ProbeFilter, 0x7A2B3C4D, 0x5E6F, 0x4A8B, 0x9C, 0x0D, 0x1E, 0x2F, 0x3A, 0x4B, 0x5C, 0x6D);

class ProbeFilter final : public xpsfw::XpsFilterBase {
 public:
  ProbeFilter()
      : folder_(plat::SettingOr("PROBE_OUT", "")),
        feature_(win::Utf8ToUtf16(plat::SettingOr("PROBE_FEATURE", ""))),
        writeTickets_(plat::SettingOr("PROBE_WRITE_TICKETS", "") == "1") {}

  HRESULT ProcessFixedDocumentSequence(IFixedDocumentSequence* sequence) override {
    if (!sequence) return E_POINTER;
    HRESULT hr = ticketLevels_.ProcessJobTicket(sequence);
    if (SUCCEEDED(hr)) hr = Record("sequence found=" + Check(kScopeJob));
    if (SUCCEEDED(hr) && writeTickets_) {
      win::ComPtr<IXMLDOMDocument2> job;
      if (FAILED(hr = ticketLevels_.GetTicket(kScopeJob, job.Put()))) return hr;
      if (FAILED(hr = Record("writer empty name=" + Hex(WriteJobPrintTicket(job.Get(), u"", sequence))))) return hr;
      hr = WriteJobPrintTicket(job.Get(), u"/Probe/Job_PT.xml", sequence);
    }
    if (FAILED(hr)) return hr;
    return consumer_->SendFixedDocumentSequence(sequence);
  }

  HRESULT ProcessFixedDocument(IFixedDocument* document) override {
    if (!document) return E_POINTER;
    HRESULT hr = ticketLevels_.ProcessDocumentTicket(document);
    std::string d = std::to_string(++documents_);
    if (SUCCEEDED(hr)) hr = Record("document " + d + " found=" + Check(kScopeDocument));
    if (SUCCEEDED(hr) && writeTickets_) {
      win::ComPtr<IXMLDOMDocument2> level;
      if (FAILED(hr = ticketLevels_.GetTicket(kScopeDocument, level.Put()))) return hr;
      hr = WriteDocumentPrintTicket(level.Get(), win::Utf8ToUtf16("/Probe/Document_" + d + "_PT.xml").c_str(), document);
    }
    if (FAILED(hr)) return hr;
    return consumer_->SendFixedDocument(document);
  }

  HRESULT ProcessFixedPage(IFixedPage* page) override {
    if (!page) return E_POINTER;
    HRESULT hr = ticketLevels_.ProcessPageTicket(page);
    if (FAILED(hr)) return hr;
    std::string n = std::to_string(++pages_);
    static const char* const kNames[] = {"page", "document", "job"};
    win::ComPtr<IXMLDOMDocument2> levels[3];
    for (int scope = 0; scope < 3; ++scope) {
      if (FAILED(hr = ticketLevels_.GetTicket(scope, levels[scope].Put()))) return hr;
      if (FAILED(hr = WriteXml("page-" + n + "-" + kNames[scope] + ".xml", levels[scope].Get()))) return hr;
    }
    bool distinct = levels[0] != levels[1] && levels[1] != levels[2] && levels[0] != levels[2];
    hr = Record("page " + n + " distinct=" + (distinct ? "1" : "0") + " found=" + Check(kScopePage));
    if (FAILED(hr)) return hr;
    if (writeTickets_) {
      hr = WritePagePrintTicket(levels[kScopePage].Get(), win::Utf8ToUtf16("/Probe/Page_" + n + "_PT.xml").c_str(), page);
      if (FAILED(hr)) return hr;
    }
    return XpsFilterBase::ProcessFixedPage(page);
  }

 private:
  std::string Check(int scope) {
    if (feature_.empty()) return "-";
    int found = -1;
    try {
      if (FAILED(ticketLevels_.CheckPartFeature(feature_.c_str(), scope, &found))) return "error";
    } catch (const xpsfw::CXDException&) {
      return "error";
    }
    return std::to_string(found);
  }

  static std::string Hex(HRESULT hr) {
    char text[16];
    win::FormatA(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
  }

  HRESULT WriteFileText(const std::string& name, const std::string& text, DWORD disposition) {
    if (folder_.empty()) return S_OK;
    std::u16string path = win::Utf8ToUtf16(folder_ + "/" + name);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return E_FAIL;
    if (disposition == OPEN_ALWAYS) SetFilePointer(file, 0, nullptr, FILE_END);
    DWORD written = 0;
    BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == text.size() ? S_OK : E_FAIL;
  }

  HRESULT Record(const std::string& line) { return WriteFileText("levels.txt", line + "\n", OPEN_ALWAYS); }

  HRESULT WriteXml(const std::string& name, IXMLDOMDocument2* dom) {
    BSTR xml = nullptr;
    HRESULT hr = dom->get_xml(&xml);
    if (FAILED(hr)) return hr;
    std::string text = win::Utf16ToUtf8(std::u16string_view(xml ? xml : u"", SysStringLen(xml)));
    SysFreeString(xml);
    return WriteFileText(name, text, CREATE_ALWAYS);
  }

  std::string folder_;
  std::u16string feature_;
  bool writeTickets_;
  int documents_ = 0;
  int pages_ = 0;
};

}  // namespace

VLDR_XPS_FILTER_MODULE(ProbeFilter, CLSID_ProbeFilter)
