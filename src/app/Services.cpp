#include "app/Services.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/localization/LocalizationPump.h"
#include "engine/localization/LocalizationSettings.h"
#include "game/audio/AudioManager.h"
#include "game/localization/LanguageManager.h"
#include "zv/audio/AudioController.h"
#include "zv/language/Localization.h"

void BuildServices(Engine::Scene& scene) {
  scene.CreateGameObject("AudioController")->AddComponent<ZV::Audio::AudioController>();

  // A fresh start of the facility for each scene built: the selected locale is read from the
  // settings store of this run, and the tables load while the rest of the scene is made.
  Engine::LocalizationSettings::Initialize({});
  scene.CreateGameObject("LocalizationSettings")->AddComponent<Engine::LocalizationPump>();

  scene.CreateGameObject("Localization")->AddComponent<ZV::Multilanguage::Localization>();
  scene.CreateGameObject("LanguageManager")->AddComponent<LanguageManager>();

  // The game's sounds are registered on the controller made above when the front wakes.
  scene.CreateGameObject("AudioManager")->AddComponent<AudioManager>();
}
