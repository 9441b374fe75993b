#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Files that a crash cannot tear: at every instant a target written here holds either its old or
// its new content, complete. Write and SetAside log their failures with the path; Read leaves the
// wording to its caller and hands back the reason.
class AtomicFile {
 public:
  enum class ReadStatus { Ok, Missing, Failed };
  struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::vector<std::uint8_t> bytes;
    std::string error;  // why it failed, for the caller's log line
  };

  // Writes the bytes to a temporary file beside the target, flushes it to disk, renames it over the
  // target and flushes the folder. With keepBackup the previous target is first kept as
  // "<name>.bak" (a hard link, or a flushed copy where links are not supported), so the target
  // itself stays in place until the rename replaces it. The temporary file is created afresh
  // under a name of this writer alone and never through a link, so neither another writer of the
  // same file nor a link planted in the folder can make a write land anywhere else.
  static bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, bool keepBackup = false);
  // A file written again and again by one writer, with the names around it worked out once, so
  // that a write allocates nothing. The temporary names carry the process id and a number of
  // their own: "<name>.tmp-<pid>-<n>".
  struct Target {
    explicit Target(std::filesystem::path file);
    std::filesystem::path path;
    std::filesystem::path temporary;
    std::filesystem::path backup;
    std::filesystem::path stagedBackup;
    std::filesystem::path folder;
  };
  static bool Write(const Target& target, std::span<const std::uint8_t> bytes, bool keepBackup = false);
  static bool Write(const std::filesystem::path& path, std::string_view text, bool keepBackup = false);

  // Reads a whole regular file of at most maxBytes; a larger one fails rather than being half
  // read, and anything else in its place (a folder, a FIFO, a device) fails without being waited on.
  static ReadResult Read(const std::filesystem::path& path, std::size_t maxBytes);

  // Moves a file that could not be read out of the way, to "<name>.damaged-<UTC time stamp>" in the
  // same folder, so that nothing written later replaces it. Returns the new path, or nothing when
  // the file could not be moved.
  static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path);

  // Removes what interrupted writes of the file left behind: its temporary files and those of its
  // backup. Only for a caller that knows no other writer of the file is at work. Returns how
  // many were removed.
  static int RemoveLeftovers(const std::filesystem::path& path);
  // Whether a file in the folder is a temporary file of a write of the path.
  static bool IsTemporaryOf(const std::filesystem::path& candidate, const std::filesystem::path& path);
  // Called with the path of every file this replaced or set aside (gone from there since), on the
  // thread that wrote it, before the write returns. A platform whose files live in memory until it
  // persists them (the browser's) listens here; null stops listening.
  static void OnChanged(void (*listener)(const std::filesystem::path& path));

  static std::filesystem::path BackupPath(const std::filesystem::path& path);
};

}  // namespace Engine
