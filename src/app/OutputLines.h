#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "engine/Component.h"

// The JSON lines of a bot or scripted run, printed in the order they were made. A level's line may
// promise that the level is on disk: it is held back, and every line after it, until the progress
// saves handed over before it are written. Windowed, the frame goes on meanwhile; headless, the
// game waits for the disk at once, so what a run prints does not depend on the disk's speed.
class OutputLines : public Engine::Component {
 public:
  std::function<void(const std::string&)> print;
  bool waitForDisk = false;

  void Print(std::string line);
  void PrintOnceSaved(std::string line);
  // A line held for its save is looked at every frame.
  double IdleFor() const override { return _held.empty() ? Component::IdleFor() : 0; }

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  struct Held {
    std::string line;
    std::uint64_t save = 0;  // 0: waits for nothing but the lines before it
  };
  // Prints the held lines whose saves are done, in order, up to the first that is not.
  void PrintReady();
  std::deque<Held> _held;
};
