#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LocalizedCaption.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/GameHarness.h"
#include "support/UiTaps.h"
#include "zv/events/EventManager.h"
#include "zv/language/ButtonChangeLanguage.h"
#include "zv/language/GAME_EVENT.h"
#include "zv/language/PanelLanguageSelection.h"
#include "zv/rating/Feedback.h"

using namespace Engine;

namespace {

// The entry of `key` in the locale's table, as the screens show it.
std::string Entry(const std::string& key, const std::string& code) {
  const StringLookupHandle lookup = LocalizationSettings::StringDatabase().GetLocalizedStringAsync(
      TableEntryReference{key}, LocalizationSettings::GetLocale(code));
  EXPECT_TRUE(lookup.isDone());
  return lookup.Result();
}

// Every fixed text on screen, with the key it shows.
std::vector<std::pair<const Text*, std::string>> VisibleCaptions(const Scene& scene) {
  std::vector<std::pair<const Text*, std::string>> captions;
  for (const LocalizedCaption* caption : scene.FindObjectsOfType<LocalizedCaption>())
    if (const auto* text = caption->GetComponent<Text>()) captions.emplace_back(text, caption->key);
  return captions;
}

}  // namespace

TEST(LanguageScenario, PickingALanguageChangesEveryTextOnScreenInTheSameFrame) {
  ::Test::GameHarness game;
  // The rating prompt is up when the language panel is asked for over it.
  ZV::Rate::Feedback::Instance()->Show();
  game.Seconds(0.6);
  const auto before = VisibleCaptions(game.scene());
  ASSERT_GE(before.size(), 3u) << "the like panel's message and buttons";
  for (const auto& [text, key] : before) EXPECT_EQ(text->text, Entry(key, "en")) << key;

  ZV::Events::EventManager::TriggerEvent(ZV::Multilanguage::GAME_EVENT::OPEN_LANGUAGE_SELECTION);
  game.Seconds(1.1);
  ASSERT_TRUE(::Test::TapUi(game.app(), "tr", "rectScrollContent"));
  // No frame has passed since the tap's release.
  EXPECT_EQ(ZV::Multilanguage::PanelLanguageSelection::Instance()->textTitle->text, Entry("WORD_LANG_KEY", "tr"));
  EXPECT_EQ(game.scene().FindObjectOfType<ZV::Multilanguage::ButtonChangeLanguage>()->imageFlag->sprite,
            Resources::Load<Sprite>("Flags/tr"));
  const auto after = VisibleCaptions(game.scene());
  EXPECT_EQ(after.size(), before.size());
  for (const auto& [text, key] : after) EXPECT_EQ(text->text, Entry(key, "tr")) << key;

  // A panel shown later reads in the new language too.
  game.Seconds(1.6);
  ZV::Rate::Feedback::Instance()->UserTappedLikeCancel();
  for (const auto& [text, key] : VisibleCaptions(game.scene())) EXPECT_EQ(text->text, Entry(key, "tr")) << key;
}
