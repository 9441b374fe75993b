/*
 * Fills one card of the catalogue with a game's texts, colours and picture, and answers its two
 * buttons. LoadGameData stores the game and shows the card without a picture; UpdateGameImage adds
 * the picture when it is there. MakeInvisible turns the card into an empty place holder, and a
 * later LoadGameData undoes that through UpdateContent. The widgets are optional: the small
 * helpers skip those that are not set.
 */
#include "zv/gamelist/PanelZVGameDetail.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/services/UrlOpener.h"
#include "zv/gamelist/GameListParams.h"
#include "zv/gamelist/LanguageSupport.h"
#include "zv/gamelist/ZVGameList.h"

namespace ZV::GameList {

namespace {

// A role nobody has registered a colour for is painted white.
Engine::Color ColorFor(ColorType type) {
  const auto found = GameListParams::colorList().find(type);
  return found != GameListParams::colorList().end() ? found->second : Engine::Color::White();
}

// While no language is selected the lookup logs an error and gives nothing, and the label is left
// empty.
std::string TextFor(TextType key) { return LanguageSupport::Instance()->operator[](key).value_or(""); }

void Paint(const Engine::Ref<Engine::Image>& image, Engine::Color color) {
  if (image) image->color = color;
}

void Paint(const Engine::Ref<Engine::Text>& text, Engine::Color color) {
  if (text) text->color = color;
}

void Write(const Engine::Ref<Engine::Text>& text, std::string value) {
  if (text) text->text = std::move(value);
}

void Touchable(const Engine::Ref<Engine::Image>& image, bool value) {
  if (image) image->raycastTarget = value;
}

}  // namespace

void PanelZVGameDetail::Awake() {
  TakeBackground();
  nativeShare() = std::make_shared<Engine::ShareSheet>();
}

// Looks the image up only while none is set, so it can be called from every entry point and keeps
// a background assigned earlier.
void PanelZVGameDetail::TakeBackground() {
  // A card made under a hidden panel is filled before it wakes.
  if (!background) background = GetComponent<Engine::Image>();
}

// The old picture is dropped and its image switched off first, so the new game never appears with
// the last one's picture. data is set before UpdateContent, which reads the texts from it.
void PanelZVGameDetail::LoadGameData(const ZVGameData& game) {
  data = game;
  // Named after its game, so a script can reach each card's buttons.
  gameObject()->name(data._id);
  _picture.reset();
  if (imageGame) {
    imageGame->sprite = nullptr;
    imageGame->gameObject()->SetActive(false);
  }
  UpdateContent();
}

// Sets every colour and touch flag again, not just the texts, because MakeInvisible may have
// cleared them. Calling it again after a change of language or colours refreshes the card and
// leaves its picture alone.
void PanelZVGameDetail::UpdateContent() {
  TakeBackground();
  Write(textButtonDownload, TextFor(TextType::BUTTON_NAME_DOWNLOAD));
  Write(textButtonShare, TextFor(TextType::BUTTON_NAME_SHARE));
  Write(textTitle, data.name());
  Write(textDetail, data.detail());

  Paint(imageGame, Engine::Color::White());
  Paint(imageGameBack, Engine::Color::White());
  Paint(background, ColorFor(ColorType::BackgroundLight));
  Paint(buttonDownload, ColorFor(ColorType::ButtonDownload));
  Paint(buttonShare, ColorFor(ColorType::ButtonShare));
  Paint(textButtonDownload, ColorFor(ColorType::TextButton));
  Paint(textButtonShare, ColorFor(ColorType::TextButton));
  Paint(textTitle, ColorFor(ColorType::TextDefault));
  Paint(textDetail, ColorFor(ColorType::TextDefault));
  Touchable(buttonDownload, true);
  Touchable(buttonShare, true);
}

void PanelZVGameDetail::UpdateGameImage(std::shared_ptr<const Engine::Sprite> picture) {
  // The image holds a bare pointer, so _picture is what keeps the sprite alive. Wherever _picture
  // is reset, the image's sprite must be cleared with it.
  _picture = std::move(picture);
  if (!imageGame) return;
  imageGame->sprite = _picture.get();
  imageGame->gameObject()->SetActive(true);
}

// Hides the card by clear colours and empty texts and leaves its game objects active.
void PanelZVGameDetail::MakeInvisible() {
  TakeBackground();
  // No game: a picture still on its way for the last one is not shown.
  data = ZVGameData{};
  _picture.reset();
  if (imageGame) imageGame->sprite = nullptr;
  // The list holds pointers so that the references themselves are not copied.
  for (const auto* image : {&imageGame, &imageGameBack, &background, &buttonDownload, &buttonShare})
    Paint(*image, Engine::Color::Clear());
  for (const auto* text : {&textTitle, &textDetail, &textButtonShare, &textButtonDownload}) {
    Paint(*text, Engine::Color::Clear());
    Write(*text, "");
  }
  // A place holder shows nothing, so it must not be tapped either: it has no game to open.
  Touchable(buttonDownload, false);
  Touchable(buttonShare, false);
}

void PanelZVGameDetail::TappedButtonDownload() {
  Engine::Log::Info(data.android);
  Engine::UrlOpener::OpenURL(data.android);
}

// A coroutine, because sharing first waits for the frame to end.
void PanelZVGameDetail::TappedButtonShare() { StartCoroutine(TakeScreenshotAndShare()); }

// Shares the game's name and its picture file, named by id and language: id "abc" shown in "en"
// gives abc_en.png. data is read after the wait, so a card reloaded within the same frame shares
// its new game.
Engine::Routine PanelZVGameDetail::TakeScreenshotAndShare() {
  co_await Engine::EndOfFrame{};
  Engine::Log::Info(data.shareLink());
  // The picture shared is the catalogue's cached one, in the language the card shows.
  const std::filesystem::path file = ZVGameList::imageFolderPath() / (data._id + "_" + data.shownLanguage() + ".png");
  Engine::Log::Info(file.string());
  // Taken by reference, so a sheet made here is stored and serves the next share as well. It
  // covers a card tapped when Awake's sheet is not there.
  std::shared_ptr<Engine::ShareSheet>& share = nativeShare();
  if (!share) share = std::make_shared<Engine::ShareSheet>();
  share->Share({data.name(), file, TextFor(TextType::SHARE_APP_INFO), "image/*"});
}

}  // namespace ZV::GameList
