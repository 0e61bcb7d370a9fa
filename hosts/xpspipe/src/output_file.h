// The output package's file: checked before the job starts, written under a temporary name in
// its own folder, and put in place by one rename only when the whole job succeeded. Whatever
// stood at the output's path (the input itself, an unrelated file) is untouched by a failed job,
// and a folder is never taken for the output.
#pragma once

#include <string>

namespace xpspipe {

class OutputFile {
 public:
  // Checks the output path: false with a message when it names a folder or anything else than
  // a regular file. A symbolic link is followed, so that the file it points to is replaced.
  bool Check(const std::string& path, std::string* error);
  // Makes the temporary file beside the output; false with a message when the folder refuses.
  bool Create(std::string* error);
  const std::string& TemporaryPath() const { return temporary_; }
  // Renames the temporary file over the output.
  bool Commit(std::string* error);
  // Removes the temporary file unless it was committed; nothing else.
  ~OutputFile();

 private:
  std::string path_;       // the output as given
  std::string target_;     // the file that is replaced (the link's target for a link)
  std::string temporary_;  // empty until created, and again once committed
  unsigned mode_ = 0;      // the permissions the output ends with
};

}  // namespace xpspipe
