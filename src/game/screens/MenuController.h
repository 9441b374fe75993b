#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/tween/Tween.h"
#include "zv/singleton/Singleton.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace Engine
class MenuLevelItem;
class PanelSettings;
namespace ZV::Rate {
class Feedback;
}
namespace ZV::GameList {
class PanelZVGameList;
}

// The chapter menu: twelve chapter tiles in 2 or 3 rows, the hazelnut balance with a counter that
// animates on every change, and the extra buttons (video for hazelnuts, sound, help, rate, other
// games). It also starts chapter runs and grants the prize of every watched rewarded video.
class MenuController : public ZV::Singleton::Singleton<MenuController> {
 public:
  float aspectRatioForRowCount = 0.52395296f;
  Engine::RectTransform* containerLevels = nullptr;
  // The extra buttons, shown and hidden with the tiles.
  Engine::GameObject* containerButtons = nullptr;
  Engine::Prefab templateLevelItem;
  Engine::Image* imageHazelnut = nullptr;
  Engine::Text* textHazelnuts = nullptr;
  Engine::Text* textRewardInfo = nullptr;
  Engine::Button* buttonAddRewardedAds = nullptr;
  Engine::Button* buttonSound = nullptr;
  // The music switch beside the sound switch; dimmed while sound is off.
  Engine::Button* buttonMusic = nullptr;
  Engine::Button* buttonZVGames = nullptr;
  ZV::Rate::Feedback* feedbackPanel = nullptr;
  ZV::GameList::PanelZVGameList* panelZVGameList = nullptr;
  PanelSettings* panelSettings = nullptr;
  std::vector<MenuLevelItem*> menuLevelItems;

  void ShowMenu();
  void HideMenu();
  bool isShown() const;
  void StartChapter(int chapter);
  void UpdateNutsWithAnimation(int previousValue, int change);
  Engine::Vector3 hazelnutImagePosition() const;

  void TappedHelp();
  void TappedSoundToggle();
  void TappedMusicToggle();
  void TappedShowGames();
  void TappedRateGame();
  void TappedSettings();
  void UserTappedRewardedVideo();

 protected:
  // Runs at creation: listens for rewarded videos and shows the sound and music switches' state.
  void Awake() override;
  // Runs before the first frame: hides the other-games button, builds the tiles, opens the menu.
  void Start() override;
  void OnDestroy() override;

 private:
  void RefreshRewardButton();
  void GiveVideoPrize();
  void ShowSoundState();
  void BuildTiles();

  Engine::Tween _punch;
  Engine::Tween _counter;
};
