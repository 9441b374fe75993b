#include "app/LocalizedCaption.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "game/localization/Utility.h"

void LocalizedCaption::OnEnable() {
  if (auto* text = GetComponent<Engine::Text>()) Utility::UpdateText(text, key);
}
