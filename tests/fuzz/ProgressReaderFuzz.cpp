// Feeds arbitrary bytes to the progress file reader. Besides the sanitizers' checks, a stream the
// reader accepts must come out of the writer and back in as the same record.

#include "engine/services/nrbf/NrbfReader.h"
#include "engine/services/nrbf/NrbfWriter.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto read = Engine::NrbfReader::Read(std::span(data, size));
  if (!read.record) {
    if (read.error.empty() || read.offset > size) {
      std::fprintf(stderr, "a rejected stream without a reason or with an offset past its end\n");
      std::abort();
    }
    return 0;
  }
  const auto again = Engine::NrbfReader::Read(Engine::NrbfWriter::Write(*read.record));
  if (!again.record || !(*again.record == *read.record)) {
    std::fprintf(stderr, "the writer's stream of an accepted record does not read back: %s\n", again.error.c_str());
    std::abort();
  }
  return 0;
}
