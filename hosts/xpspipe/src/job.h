// One print job in the pipeline stand-in: the input package and its parts in document order,
// the spool of written bytes, the registry of part names, the fault plan and the job's errors.
//
// Part names are unique within the job: a filter that asks for a new part under a name that
// the input package or an earlier new part already holds gets an error, and so does the job.
#pragma once

#include "faults.h"
#include "package_limits.h"
#include "part_record.h"
#include "spool.h"
#include "zip_input.h"

#include <win/xps_parts.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace xpspipe {

struct InputDocument {
  PartRef document;
  std::vector<PartRef> pages;
};

class Job : public std::enable_shared_from_this<Job> {
 public:
  explicit Job(PackageLimits limits = {}) : limits_(limits) {}

  // Reads the package's structure: content types, relationships, the sequence, its documents
  // and their pages (with the attributes and LinkTargets of their references), each part's
  // ticket and required resources, and every part's other relationships, whose targets outside
  // the structure become attached parts. False with a message; a relationship that cannot be
  // kept is a warning.
  bool OpenInput(const std::string& path, std::string* error);
  // The same over a package in memory (the bytes must outlive the job).
  bool OpenInputBytes(const void* bytes, size_t size, std::string* error);
  // A job without input (tests and filters that only create parts).
  bool OpenEmpty(std::string* error);

  const PackageLimits& Limits() const { return limits_; }
  FaultPlan& Faults() { return faults_; }
  ZipInput& Input() { return input_; }
  Spool& SpoolFile() { return spool_; }

  // The input in document order.
  const PartRef& XpsDocumentPart() const { return xpsDocument_; }
  const PartRef& SequencePart() const { return sequence_; }
  const std::vector<InputDocument>& Documents() const { return documents_; }

  // GetNewEmptyPart of every consumer of the job.
  HRESULT NewEmptyPart(LPCWSTR uri, REFIID iid, void** part, IPrintWriteStream** stream);
  // Registers a name for a record; false when the name is taken.
  bool ClaimName(const PartRef& record);
  PartRef FindPart(const std::string& name);
  // Every part a filter made through GetNewEmptyPart.
  std::vector<PartRef> CreatedParts();

  // Errors that make the job fail (the tool prints them).
  void AddError(const std::string& message);
  std::vector<std::string> Errors();
  bool HasErrors();
  // What the job had to leave out without failing (the tool prints these as warnings).
  void AddWarning(const std::string& message);
  std::vector<std::string> Warnings();

 private:
  bool ReadStructure(std::string* error);
  PartRef MakeStoredPart(const std::string& name, std::string* error);
  bool ReadRelationships(const std::string& source, const PartRef& record, std::string* error);
  void KeepRelationship(const PartRef& record, PartRelationship relationship);
  bool ReadOtherRelationships(std::string* error);
  std::string ContentTypeOf(const std::string& name) const;

  PackageLimits limits_;
  FaultPlan faults_;
  ZipInput input_;
  Spool spool_;

  PartRef xpsDocument_;
  PartRef sequence_;
  std::vector<InputDocument> documents_;
  std::map<std::string, std::string> defaultTypes_;   // lowered extension -> content type
  std::map<std::string, std::string> overrideTypes_;  // part-name key -> content type

  std::mutex mutex_;
  std::map<std::string, PartRef> names_;  // part-name key -> record
  std::vector<std::string> errors_;
  std::vector<std::string> warnings_;
};

}  // namespace xpspipe
