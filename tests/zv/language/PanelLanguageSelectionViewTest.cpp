/*
 * Builds the language panel and the button that opens it in a headless application, then taps them
 * as a player would. The style is passed as a temporary while the rows are made in the first
 * frame, so the test looks at the rows for the font size and flags that came from it. Two taps
 * follow, one that opens the panel and one on a row, each expected to play one sound and to do its
 * work.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/GameView.h"
#include "support/ScopedAppFolders.h"
#include "support/UiTaps.h"
#include "zv/events/EventManager.h"
#include "zv/language/PanelLanguageSelection.h"
#include "zv/language/PanelLanguageSelectionView.h"
#include "zv/language/RowChangeLanguage.h"

using namespace Engine;
using namespace ZV::Multilanguage;

namespace {

// The style lives only as long as the build; the rows are made from it in the panel's first frame.
LanguageSelectionStyle TestStyle(const Object* receiver, int& sounds) {
  LanguageSelectionStyle style;
  style.panelWidth = 940;
  style.margin = 48;
  style.titleFontSize = 80;
  style.languageFontSize = 57;
  // Each locale gets a flag under its own code, the same code the row later gives as its lang.
  for (const Locale& locale : LocalizationSettings::AvailableLocales())
    style.flags[locale.code] = Resources::Load<Sprite>("Flags/" + locale.code);
  for (const ColorType key : PanelLanguageSelection::requiredColors) style.colors[key] = Color::White();
  // Sounds are counted through a reference, so the styles of the panel and of the button add to
  // the same number.
  style.buttonSound = {receiver, [&sounds] { ++sounds; }};
  return style;
}

TEST(PanelLanguageSelectionView, RowsMadeAfterTheBuildKeepTheStyleAndEveryButtonPlaysItsSoundBeforeActing) {
  ::Test::ScopedAppFolders folders;
  HeadlessBackend backend;
  Application app{backend, folders.config()};
  Scene& scene = app.scene();
  int sounds = 0;

  scene.BeginBuild();
  // The canvas made here is the parent of both the panel and the row with the button.
  RectTransform* canvas = ::Test::BuildGameView(scene);
  scene.CreateGameObject("EventManager")->AddComponent<ZV::Events::EventManager>();
  scene.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
  GameObject* receiver = scene.CreateGameObject("SoundReceiver");
  PanelLanguageSelection* panel = BuildPanelLanguageSelection(scene, canvas, TestStyle(receiver, sounds));
  GameObject* row = scene.CreateUIObject("ButtonRow", canvas);
  row->rectTransform()->Place({0.5f, 0}, {300, 300}, {0, 200}, {0.5f, 0});
  BuildButtonChangeLanguage(scene, row->transform(), TestStyle(receiver, sounds));
  scene.EndBuild();
  // The rows do not exist until this frame has run, and by then both temporary styles are gone.
  app.RunFrame();

  std::vector<RowChangeLanguage*> rows;
  panel->rectScrollContent->gameObject()->GetComponentsInChildren(rows, true);
  // Without this check an empty list would let the loop below pass with nothing compared.
  ASSERT_EQ(rows.size(), LocalizationSettings::AvailableLocales().size());
  for (const RowChangeLanguage* item : rows) {
    EXPECT_EQ(item->textLanguage->fontSize, 57) << item->lang();
    EXPECT_EQ(item->imageFlag->sprite, Resources::Load<Sprite>("Flags/" + item->lang()));
  }

  ASSERT_TRUE(::Test::TapUi(app, "ButtonChangeLanguage"));
  app.RunFrames(2);
  // The count is exact, so a button that played its sound twice would fail as well.
  EXPECT_EQ(sounds, 1);
  EXPECT_TRUE(panel->mainContainer->activeSelf()) << "the flag opens the panel";
  app.RunSeconds(1.1);
  ASSERT_TRUE(::Test::TapUi(app, "fr", "rectScrollContent"));
  app.RunFrames(2);
  EXPECT_EQ(sounds, 2);
  // The row's tap must reach the engine's own setting and not just the panel.
  EXPECT_EQ(LocalizationSettings::SelectedLocale().code, "fr");
}

}  // namespace
