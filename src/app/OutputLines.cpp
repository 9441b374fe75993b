/*
 * Queues each line with the number of the save it waits for and releases lines from the front
 * only, so one pending save holds back those behind it.
 */
#include "app/OutputLines.h"

#include "zv/gameprogress/GameProgress.h"

namespace {

ZV::Progress::ProgressFile* ProgressFile() {
  auto* store = ZV::Progress::GameProgress::Instance();
  return store ? store->file() : nullptr;
}

}  // namespace

void OutputLines::Print(std::string line) {
  _held.push_back({std::move(line), 0});
  PrintReady();
}

void OutputLines::PrintOnceSaved(std::string line) {
  auto* file = ProgressFile();
  // With the flush done first, PrintReady need not leave the line for a later frame.
  if (file && waitForDisk) file->Flush();
  _held.push_back({std::move(line), file ? file->lastSave() : 0});
  PrintReady();
}

void OutputLines::LateUpdate() {
  if (!_held.empty()) PrintReady();
}

void OutputLines::OnDestroy() {
  if (auto* file = ProgressFile()) file->Flush();
  // Without the progress store its writer has finished: what it was given is on disk.
  for (const Held& held : _held)
    if (print) print(held.line);
  _held.clear();
}

void OutputLines::PrintReady() {
  const auto* file = ProgressFile();
  // A missing store counts as ready, so lines do not wait for a save that cannot be checked.
  while (!_held.empty() && (_held.front().save == 0 || !file || file->IsDone(_held.front().save))) {
    if (print) print(_held.front().line);
    _held.pop_front();
  }
}
