// PrintTicketLevels: the print tickets that govern the part being processed, level by level.
//
// A job carries the user's default ticket (from the pipeline's property bag) and optionally one
// ticket on the FixedDocumentSequence, one on each FixedDocument and one on each FixedPage. The
// ticket that governs a page is the user ticket with the job, document and page tickets merged
// onto it in that order. The levels are kept as DOM documents and brought up to date as the parts
// arrive: a part's own ticket is merged onto the level above with the framework's merge engine,
// cut down to the part's scope; a part without a ticket gets a copy of the level above (an
// independent document). The own, unmerged ticket of the last part of each scope is kept too, so
// that CheckPartFeature can tell whether a part at or above a scope itself set a private
// feature.
//
// The levels are only read: GetTicket lends a level for reading (a reader may declare a namespace
// the ticket lacks, which changes no answer), and a filter that writes a ticket edits a copy of
// its own. That lets a merge be reused. A job's pages mostly carry one of a few tickets (one per
// paper size, say), so the last kRecentMerges merges of tickets up to 256 KB are kept under the
// own ticket's bytes and the level it was merged onto; a part whose ticket holds the same bytes,
// on the same level above, takes the kept own ticket and merged level instead of parsing and
// merging again.
//
// Scopes (TicketScope): 0 page, 1 document, 2 job. Used on the part-loop thread only.
#pragma once

#include "ticket/print_schema_namespaces.h"

#include <win/comptr.h>
#include <win/msxml.h>
#include <win/xps_parts.h>

#include <string>
#include <vector>

namespace xpsfw {

class PrintTicketLevels {
 public:
  PrintTicketLevels() = default;
  virtual ~PrintTicketLevels() = default;
  PrintTicketLevels(const PrintTicketLevels&) = delete;
  PrintTicketLevels& operator=(const PrintTicketLevels&) = delete;

  // The user's ticket as the base level of the job, from its read stream; the printer name must
  // not be empty (E_INVALIDARG), a null stream gives E_POINTER.
  HRESULT LoadUserTicket(IPrintReadStream* stream, BSTR printerName);
  // Releases every level and loads the stream as the new user level.
  HRESULT LoadBaseTicket(IStream* stream);
  // A new DOM loaded from the start of the stream; E_FAIL when it does not parse.
  static HRESULT LoadTicketFromStream(IStream* stream, IXMLDOMDocument2** dom);
  static HRESULT LoadTicketFromUnknown(IUnknown* object, IXMLDOMDocument2** dom);

  // Bring the level of the part's scope up to date (merge the part's own ticket onto the level
  // above, or derive a copy when it has none).
  HRESULT ProcessJobTicket(IFixedDocumentSequence* sequence);
  HRESULT ProcessDocumentTicket(IFixedDocument* document);
  HRESULT ProcessPageTicket(IFixedPage* page);

  // The merged ticket governing the scope, deriving missing levels first. The caller receives a
  // reference of its own and reads the ticket without changing it. E_FAIL for a scope outside 0..2.
  HRESULT GetTicket(int scope, IXMLDOMDocument2** dom);

  // Whether the private feature was set by the own ticket of a part at or above the scope, so
  // far in the job: once found at a level, checks at that level and below answer 1 without
  // probing. An empty name returns S_OK and leaves *found untouched; a scope outside 0..2 gives
  // E_INVALIDARG (with *found still written). Throws CXDException when an own ticket is not a
  // print-schema document.
  HRESULT CheckPartFeature(const char16_t* feature, int scope, int* found);

  // Derives the missing levels down to the scope as copies of the level above (E_PENDING
  // without a user level).
  HRESULT EnsureLevels(int scope);
  // Releases the level of the scope and every level below it.
  void ResetLevels(int scope);
  // Merges the delta onto the level above the scope and makes the result the scope's level.
  HRESULT MergeOntoParent(int scope, IXMLDOMDocument2* delta);
  // The delta merged onto the parent and cut down to the scope, as a new DOM.
  static HRESULT MergeTickets(int scope, IXMLDOMDocument2* delta, IXMLDOMDocument2* parent,
                              IXMLDOMDocument2** result);
  // Loads the ticket part (default white-space handling) and merges it onto the parent level.
  HRESULT MergePartTicket(int scope, IPartPrintTicket* ticket);

 private:
  using Dom = win::ComPtr<IXMLDOMDocument2>;

  // A merge kept for reuse: the scope, the level above it was merged onto (held, so that no
  // other document can take its address), the own ticket's bytes, and the two results.
  struct KeptMerge {
    int scope = 0;
    Dom parent;
    std::string ticket;
    Dom own;
    Dom merged;
  };
  static constexpr size_t kRecentMerges = 4;

  template <typename Part>
  HRESULT ProcessPart(int scope, Part* part);
  bool TakeKeptMerge(int scope, const std::string& ticket);
  void KeepMerge(int scope, std::string ticket);
  Dom* LevelOf(int scope);
  Dom* ParentOf(int scope);
  Dom* OwnTicketOf(int scope);
  static HRESULT CopyLevel(const Dom& from, Dom* to);

  Dom userTicket_;
  Dom jobTicket_;
  Dom documentTicket_;
  Dom pageTicket_;
  Dom jobOwnTicket_;
  Dom documentOwnTicket_;
  Dom pageOwnTicket_;
  // Highest level at which CheckPartFeature found its feature: 0 none, 1 page, 2 document, 3 job.
  int recordedLevel_ = 0;
  std::vector<KeptMerge> recentMerges_;  // most recently used first
};

}  // namespace xpsfw
