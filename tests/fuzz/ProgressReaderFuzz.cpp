// Feeds arbitrary bytes to the progress file reader (the format's reader and the record built on
// it). Besides the sanitizers' checks, a stream the reader accepts must come out of the writer and
// back in as the same record, with nothing left out the second time.

#include <cstdio>
#include <cstdlib>

#include "zv/gameprogress/ProgressStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using ZV::Progress::ProgressStream;
  const auto read = ProgressStream::Read(std::span(data, size));
  if (!read.record) {
    if (read.error.empty() || read.offset > size) {
      std::fprintf(stderr, "a rejected stream without a reason or with an offset past its end\n");
      std::abort();
    }
    return 0;
  }
  std::vector<std::uint8_t> written;
  std::string refused;
  if (!ProgressStream::Write(*read.record, written, &refused)) {
    std::fprintf(stderr, "the writer refuses a record the reader accepted: %s\n", refused.c_str());
    std::abort();
  }
  const auto again = ProgressStream::Read(written);
  if (!again.record || !(*again.record == *read.record) || !again.skipped.empty()) {
    std::fprintf(stderr, "the writer's stream of an accepted record does not read back: %s\n", again.error.c_str());
    std::abort();
  }
  return 0;
}
