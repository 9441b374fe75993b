#pragma once

#include "zv/singleton/Singleton.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

// The outcome of a run: won or lost, levels reached, score; back to the menu, or on to the next
// chapter after a win and the same chapter again after a loss.
class PanelChapterEnd : public ZV::Singleton::Singleton<PanelChapterEnd> {
 public:
  Engine::GameObject* mainContainer = nullptr;
  Engine::Text* textTitle = nullptr;
  Engine::Text* textLevel = nullptr;
  Engine::Text* textScore = nullptr;
  // Shown only when the last chapter was won: there is no chapter left to play.
  Engine::Text* textGameComplete = nullptr;
  // Under textLevel, what its number counts: the levels completed of the chapter's.
  Engine::Text* textLevelCaption = nullptr;
  Engine::Image* imageChapterLeft = nullptr;
  Engine::Image* imageChapterRight = nullptr;
  // Tolvi between the emblems: cheering when the chapter was won, smiling otherwise.
  Engine::Image* imageMascot = nullptr;
  Engine::Button* buttonRight = nullptr;

  void Show();
  bool isShown() const;
  void TappedCancel();
  void TappedRetryOrNext();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void RememberChapterPlayed();
  void Hide();
  void ShowInterstitialAfterCompletedChapter();

  // The chapter of the run, which the selection no longer names once a win has unlocked the next.
  int _chapterPlayed = 0;
};
