/*
 * Turns a panel-shown event into one line for the screen reader. The event stores the panel's name
 * and tries at once; while a text is still empty the name stays pending, and the frame update
 * tries again until the texts are filled or the wait runs out. One name is held at a time, so a
 * newer panel replaces one still waiting.
 */
#include "game/screens/ScreenAnnouncer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/services/ScreenReader.h"
#include "engine/ui/Text.h"
#include "game/Constants.h"
#include "game/screens/PanelChapterEnd.h"
#include "game/screens/PanelLevelStart.h"
#include "game/screens/PanelRetry.h"
#include "zv/events/EventManager.h"

using ZV::Events::EventManager;

void ScreenAnnouncer::Awake() {
  EventManager::StartListening(GameEvent::PANEL_SHOWN, {this, &ScreenAnnouncer::PanelShown});
}

void ScreenAnnouncer::OnDestroy() {
  EventManager::StopListening(GameEvent::PANEL_SHOWN, {this, &ScreenAnnouncer::PanelShown});
}

void ScreenAnnouncer::PanelShown(const std::string& panel) {
  if (panel != "PanelLevelStart" && panel != "PanelChapterEnd" && panel != "PanelRetry") return;
  _pending = panel;
  _waited = 0;
  // The panels fill their texts before they show when the string table is there: said at once.
  TryAnnounce(false);
}

std::vector<const Engine::Text*> ScreenAnnouncer::TextsOf(const std::string& panel) const {
  if (panel == "PanelLevelStart") {
    const PanelLevelStart* level = PanelLevelStart::Instance();
    return {level->textLevelName, level->textScore};
  }
  if (panel == "PanelChapterEnd") {
    const PanelChapterEnd* end = PanelChapterEnd::Instance();
    return {end->textTitle, end->textLevel, end->textScore};
  }
  // Without a retry panel in the scene the list is empty, which counts as filled, so the request
  // ends with nothing said.
  const auto* retry = scene().FindObjectOfType<PanelRetry>();
  if (!retry) return {};
  return {retry->textInfo, retry->textRetryInfo};
}

void ScreenAnnouncer::LateUpdate() { TryAnnounce(++_waited >= WAIT_FRAMES); }

void ScreenAnnouncer::TryAnnounce(bool waitedEnough) {
  if (_pending.empty()) return;
  const std::vector<const Engine::Text*> texts = TextsOf(_pending);
  // A missing or inactive text will not be read, so it must not hold up the others.
  const bool filled = std::all_of(texts.begin(), texts.end(), [](const Engine::Text* text) {
    return !text || !text->gameObject()->activeSelf() || !text->text.empty();
  });
  if (!filled && !waitedEnough) return;
  // Cleared before speaking, so each showing is announced at most once, even when the line turns
  // out empty.
  _pending.clear();
  if (std::string line = Join(texts); !line.empty()) Engine::ScreenReader::Announce(line);
}

std::string ScreenAnnouncer::Join(const std::vector<const Engine::Text*>& texts) {
  std::string line;
  for (const Engine::Text* text : texts) {
    if (!text || text->text.empty() || !text->gameObject()->activeSelf()) continue;
    if (!line.empty()) {
      // A sentence that has its own end is followed by a space only; otherwise it gets a full stop.
      const char last = line.back();
      // "Level 4" and "Score 9" become "Level 4. Score 9", while "Well done!" is followed by a
      // space alone. The full-width marks take several bytes, so comparing the last char cannot
      // find them.
      const bool ended = last == '.' || last == '!' || last == '?' || line.ends_with("。") || line.ends_with("！") ||
                         line.ends_with("？");
      line += ended ? " " : ". ";
    }
    line += text->text;
  }
  return line;
}
