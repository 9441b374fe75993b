#pragma once

#include <string>

#include "engine/Component.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

// One row of the level result's tap list: number, time and points, with a rule under it.
class LevelInfoPointRow : public Engine::Component {
 public:
  Engine::Text* textNumber = nullptr;
  Engine::Text* textTime = nullptr;
  Engine::Text* textPoint = nullptr;
  Engine::Image* imageLine = nullptr;

  void Clear();
  // An empty row with a rule across it.
  void MakeLine();
  // The column headings.
  void MakeTitle();
  void ShowTotal(const std::string& totalText);
  void Show(const std::string& numberText, const std::string& timeText, const std::string& pointText);

 protected:
  bool hasFrameSteps() const override { return false; }

 private:
  void ShowLine(bool shown);
};
