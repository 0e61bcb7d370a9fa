// The package fixtures of the pipeline's tests.
#include "package_fixture.h"

#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace xpspipe::testing {

// Builds small packages as ordered lists of item names and bytes, writes them as zip archives and
// reads archives back. TwoPagePackage gathers the constants below into such a list, and
// TwoPagePackageInPieces reworks that list. WritePackage places its archive in the folder that
// ScratchFolder creates on first use and then shares between calls. Failures to write throw
// std::runtime_error, while an archive that cannot be opened for reading gives an empty result.
const char kPage1[] =
    "<FixedPage xmlns=\"http://schemas.microsoft.com/xps/2005/06\" Width=\"816\" Height=\"1056\" xml:lang=\"und\">"
    "<Path Data=\"M 10,10 L 100,10 100,100 Z\" Fill=\"#FF0000\"/></FixedPage>";
const char kPage2[] =
    "<FixedPage xmlns=\"http://schemas.microsoft.com/xps/2005/06\" Width=\"1056\" Height=\"816\" xml:lang=\"und\"/>";

namespace {

// The extension is spelled XML here while the ticket items end in .xml, so their type is found
// only when extensions are compared without regard to case.
const char kTypes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"fdseq\" ContentType=\"application/vnd.ms-package.xps-fixeddocumentsequence+xml\"/>"
    "<Default Extension=\"fdoc\" ContentType=\"application/vnd.ms-package.xps-fixeddocument+xml\"/>"
    "<Default Extension=\"fpage\" ContentType=\"application/vnd.ms-package.xps-fixedpage+xml\"/>"
    "<Default Extension=\"XML\" ContentType=\"application/vnd.ms-printing.printticket+xml\"/>"
    "<Default Extension=\"ttf\" ContentType=\"application/vnd.ms-opentype\"/>"
    "<Override PartName=\"/Resources/A%20Image.PNG\" ContentType=\"image/png\"/></Types>";
const char kRootRels[] =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"R0\" Type=\"http://schemas.microsoft.com/xps/2005/06/fixedrepresentation\" Target=\"/FixedDocumentSequence.fdseq\"/>"
    "</Relationships>";
const char kSeq[] =
    "<FixedDocumentSequence xmlns=\"http://schemas.microsoft.com/xps/2005/06\">"
    "<DocumentReference Source=\"Documents/1/FixedDocument.fdoc\"/></FixedDocumentSequence>";
const char kSeqRels[] =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"R0\" Type=\"http://schemas.microsoft.com/xps/2005/06/printticket\" Target=\"/Metadata/Job_PT.xml\"/>"
    "</Relationships>";
// The first source is relative to the document's folder. The second is absolute and differs in
// case from the item Documents/1/Pages/2.fpage, so it resolves only with case-insensitive part
// names.
const char kDoc[] =
    "<FixedDocument xmlns=\"http://schemas.microsoft.com/xps/2005/06\">"
    "<PageContent Source=\"Pages/1.fpage\"/><PageContent Source=\"/documents/1/PAGES/2.fpage\"/></FixedDocument>";
// Three steps up from /Documents/1/Pages reach the root, giving /Resources/Font.ttf. The image
// target has a plain space where the item name has %20, so both spellings must lead to one part.
const char kPage1Rels[] =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"R0\" Type=\"http://schemas.microsoft.com/xps/2005/06/required-resource\" Target=\"../../../Resources/Font.ttf\"/>"
    "<Relationship Id=\"R1\" Type=\"http://schemas.microsoft.com/xps/2005/06/required-resource\" Target=\"/Resources/A Image.PNG\"/>"
    "<Relationship Id=\"R2\" Type=\"http://schemas.microsoft.com/xps/2005/06/printticket\" Target=\"/Documents/1/Page1_PT.xml\"/>"
    "</Relationships>";
const char kTicket[] =
    "<psf:PrintTicket xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" version=\"1\"/>";

}  // namespace

Items TwoPagePackage() {
  // The font bytes contain NULs, so that string gets an explicit length of 8; built from the bare
  // literal it would stop at the first NUL and be empty.
  return {
      {"[Content_Types].xml", kTypes},
      {"_rels/.rels", kRootRels},
      {"FixedDocumentSequence.fdseq", kSeq},
      {"_rels/FixedDocumentSequence.fdseq.rels", kSeqRels},
      {"Metadata/Job_PT.xml", kTicket},
      {"Documents/1/FixedDocument.fdoc", kDoc},
      {"Documents/1/Pages/1.fpage", kPage1},
      {"Documents/1/Pages/_rels/1.fpage.rels", kPage1Rels},
      {"Documents/1/Page1_PT.xml", kTicket},
      {"Documents/1/Pages/2.fpage", kPage2},
      {"Resources/Font.ttf", std::string("\0\1\0\0font", 8)},
      {"Resources/A%20Image.PNG", "\x89PNG-not-really"},
  };
}

Items TwoPagePackageInPieces() {
  Items items = TwoPagePackage();
  std::string page1;
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (it->first == "Documents/1/Pages/1.fpage") {
      page1 = it->second;
      items.erase(it);
      break;
    }
  }
  // The division rounds down and the last piece runs to the end of the markup, so it takes the
  // remainder: 200 bytes would give pieces of 66, 66 and 68.
  size_t third = page1.size() / 3;
  // Pieces out of archive order, as an interleaving producer writes them.
  items.insert(items.begin() + 1, {"Documents/1/Pages/1.fpage/[1].piece", page1.substr(third, third)});
  items.push_back({"Documents/1/Pages/1.fpage/[2].last.piece", page1.substr(2 * third)});
  // Piece 1 already sits at index 1, so index 3 puts piece 0 after the root relationships and
  // behind piece 1.
  items.insert(items.begin() + 3, {"Documents/1/Pages/1.fpage/[0].piece", page1.substr(0, third)});
  return items;
}

std::string ScratchFolder() {
  // The folder and everything the tests put into it go when the test program ends.
  struct Folder {
    Folder() {
      const char* base = std::getenv("TMPDIR");
      path = std::string(base && *base ? base : "/tmp") + "/xpspipe-test-XXXXXX";
      // mkdtemp replaces the X characters in place, so path holds the real folder name afterwards.
      if (!mkdtemp(path.data())) throw std::runtime_error("mkdtemp");
    }
    ~Folder() {
      std::error_code ignored;
      // The error_code overload reports failure without throwing; an exception leaving this
      // destructor would terminate the program.
      std::filesystem::remove_all(path, ignored);
    }
    std::string path;
  };
  static Folder folder;
  return folder.path;
}

std::string WritePackage(const std::string& name, const Items& items) {
  std::string path = ScratchFolder() + "/" + name;
  int error = 0;
  // ZIP_TRUNCATE drops the content of an earlier archive of the same name, so a test can reuse a
  // name.
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!z) throw std::runtime_error("zip_open");
  for (const auto& [item, bytes] : items) {
    // The extra byte keeps the request above zero for an empty item, for which malloc could return
    // null.
    void* copy = std::malloc(bytes.size() + 1);
    std::memcpy(copy, bytes.data(), bytes.size());
    // The final 1 hands the buffer to libzip, which releases it with free, so it has to come from
    // malloc.
    zip_source_t* src = zip_source_buffer(z, copy, bytes.size(), 1);
    // Without ZIP_FL_OVERWRITE a name that is already in the archive is refused, so duplicate
    // items throw here.
    if (zip_file_add(z, item.c_str(), src, ZIP_FL_ENC_UTF_8) < 0) throw std::runtime_error("zip_file_add");
  }
  // libzip writes the archive out only at this point, so the path is not ready to read before it
  // succeeds.
  if (zip_close(z) != 0) throw std::runtime_error("zip_close");
  return path;
}

std::string ReadItem(const std::string& path, const std::string& item) {
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!z) return "";
  std::string out;
  zip_stat_t st;
  if (zip_stat(z, item.c_str(), 0, &st) == 0) {
    zip_file_t* f = zip_fopen(z, item.c_str(), 0);
    out.resize(st.size);
    // A short read gives an empty string, not partial bytes, so a caller cannot tell it from a
    // missing or an empty item.
    if (f && zip_fread(f, out.data(), st.size) != static_cast<zip_int64_t>(st.size)) out.clear();
    if (f) zip_fclose(f);
  }
  zip_discard(z);
  return out;
}

std::vector<std::string> ItemNames(const std::string& path) {
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!z) return {};
  std::vector<std::string> names;
  for (zip_int64_t i = 0, n = zip_get_num_entries(z, 0); i < n; ++i)
    if (const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), 0)) names.push_back(name);
  zip_discard(z);
  return names;
}

}  // namespace xpspipe::testing
