/*
 * Loads and saves a progress record kept in two generations on disk. Load tries the main file and
 * then the backup, and both attempts fill the same LoadResult. Save encodes the record into the
 * caller's buffer and hands the bytes to AtomicFile.
 */
#include "engine/services/nrbf/ProgressFile.h"

#include "engine/Log.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/nrbf/NrbfReader.h"
#include "engine/services/nrbf/NrbfWriter.h"

#include <optional>
#include <system_error>

namespace Engine {

namespace {

namespace fs = std::filesystem;

enum class Attempt { Loaded, Missing, Damaged };

// Reads one generation; a file that is there but holds no record is moved aside.
Attempt TryLoad(const fs::path& path, ProgressFile::LoadResult& result) {
  const AtomicFile::ReadResult file = AtomicFile::Read(path, ProgressFile::MAX_FILE_BYTES);
  if (file.status == AtomicFile::ReadStatus::Missing) return Attempt::Missing;
  // Holds the read's own error, and is replaced below when the bytes were read but did not parse.
  std::string problem = file.error;
  if (file.status == AtomicFile::ReadStatus::Ok) {
    NrbfReader::Result read = NrbfReader::Read(file.bytes);
    if (read.record) {
      result.record = std::move(*read.record);
      return Attempt::Loaded;
    }
    problem = read.error + " at byte " + std::to_string(read.offset);
  }
  if (const auto keptAs = AtomicFile::SetAside(path)) {
    Log::Error("Progress file {0} could not be read ({1}); it was kept as {2}", path.string(), problem, keptAs->string());
  } else {
    // Nothing sets this back to true, so it stays false even when the backup then loads. Save does
    // not look at it; the caller must.
    result.writable = false;
    Log::Error("Progress file {0} could not be read ({1}) nor moved aside; progress will not be saved", path.string(),
               problem);
  }
  return Attempt::Damaged;
}

}  // namespace

ProgressFile::LoadResult ProgressFile::Load(const fs::path& path) {
  LoadResult result;
  const Attempt main = TryLoad(path, result);
  // Speaks of the main file alone: with that missing and a good backup, fileExisted is false while
  // source is Backup.
  result.fileExisted = main != Attempt::Missing;
  if (main == Attempt::Loaded) {
    result.source = Source::Main;
    return result;
  }
  const fs::path backup = AtomicFile::BackupPath(path);
  if (TryLoad(backup, result) == Attempt::Loaded) {
    result.source = Source::Backup;
    Log::Warning("Progress was loaded from the previous generation {0}", backup.string());
  }
  return result;
}

bool ProgressFile::Save(const fs::path& path, const ProgressRecord& record, std::vector<std::uint8_t>& buffer) {
  return Save(AtomicFile::Target(path), record, buffer);
}

bool ProgressFile::Save(const AtomicFile::Target& target, const ProgressRecord& record, std::vector<std::uint8_t>& buffer) {
  NrbfWriter::Write(record, buffer);
  return AtomicFile::Write(target, buffer, true);
}

void ProgressFile::Delete(const fs::path& path) {
  // With the error_code overload a missing file is no error, and a failure on the first file does
  // not keep the second from being removed.
  for (const fs::path& file : {path, AtomicFile::BackupPath(path)}) {
    std::error_code error;
    fs::remove(file, error);
    if (error) Log::Error("Could not delete {0}: {1}", file.string(), error.message());
  }
}

}  // namespace Engine
