#pragma once

#include <memory>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/RunState.h"
#include "engine/Sprite.h"
#include "engine/services/ShareSheet.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "zv/gamelist/PanelZVBase.h"
#include "zv/gamelist/ZVGameData.h"

namespace ZV::GameList {

// One card of the catalogue: a game's picture, name and description, a button to its store page
// and one to share it.
class PanelZVGameDetail : public PanelZVBase {
 public:
  Engine::Ref<Engine::Text> textTitle;
  Engine::Ref<Engine::Text> textDetail;
  Engine::Ref<Engine::Text> textButtonShare;
  Engine::Ref<Engine::Text> textButtonDownload;
  Engine::Ref<Engine::Image> imageGame;
  Engine::Ref<Engine::Image> imageGameBack;
  Engine::Ref<Engine::Image> buttonDownload;
  Engine::Ref<Engine::Image> buttonShare;
  ZVGameData data;
  Engine::Ref<Engine::Image> background;

  // The platform's sharing; each card makes it anew when it is created, so all share the last one.
  static std::shared_ptr<Engine::ShareSheet>& nativeShare() { return Engine::PerRun<Shared>().nativeShare; }

  void LoadGameData(const ZVGameData& game);
  void UpdateContent();
  // Shows the picture, which the card keeps for as long as it shows it.
  void UpdateGameImage(std::shared_ptr<const Engine::Sprite> picture);
  // An empty, fully transparent card that only fills its place in a row.
  void MakeInvisible();
  void TappedButtonDownload();
  void TappedButtonShare();

 protected:
  // Runs when the card is first active: takes its own image as its background.
  void Awake() override;

 private:
  struct Shared : Engine::RunState {
    std::shared_ptr<Engine::ShareSheet> nativeShare;
  };
  Engine::Routine TakeScreenshotAndShare();
  void TakeBackground();

  std::shared_ptr<const Engine::Sprite> _picture;
};

}  // namespace ZV::GameList
