#pragma once

#include "engine/services/AtomicFile.h"

#include "engine/services/nrbf/ProgressRecord.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace Engine {

// The progress file on disk and its previous generation "<name>.bak". Saving never leaves a torn
// file behind, and loading never loses progress it cannot read: a file that exists but does not
// hold a record is moved aside under a time-stamped name (an error line names it) before the
// previous generation is tried.
class ProgressFile {
 public:
  // A real progress file is a few kilobytes; a far larger one is treated as damaged, not read.
  static constexpr std::size_t MAX_FILE_BYTES = 4 << 20;

  enum class Source {
    Main,     // the file itself
    Backup,   // its previous generation, the file being missing or damaged
    Nothing,  // neither holds a record: the record is empty
  };

  struct LoadResult {
    ProgressRecord record;
    Source source = Source::Nothing;
    bool fileExisted = false;  // the file itself was there, readable or not
    // False when a damaged file could not be moved aside: saving would overwrite it.
    bool writable = true;
  };

  static LoadResult Load(const std::filesystem::path& path);
  // Writes the record atomically, keeping the file it replaces as the backup. The buffer is the
  // caller's, reused from one save to the next.
  static bool Save(const std::filesystem::path& path, const ProgressRecord& record, std::vector<std::uint8_t>& buffer);
  static bool Save(const AtomicFile::Target& target, const ProgressRecord& record, std::vector<std::uint8_t>& buffer);
  // Removes the file and its backup, so that deleted progress does not come back from the backup.
  static void Delete(const std::filesystem::path& path);
};

}  // namespace Engine
