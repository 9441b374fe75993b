#include "app/RewardEffectsView.h"

#include "app/ScreenParts.h"
#include "app/UiParts.h"
#include "game/screens/RewardEffects.h"

using namespace ScreenParts;

namespace {

// Enough for the largest shower with the sparks of a burst still in the air.
constexpr int SPARK_POOL = 112;
constexpr Color GOLD{1, 0.8f, 0.36f, 1};
// Where a moment's card shows when no panel is on screen to sit on.
constexpr float MOMENT_FROM_TOP = 260;

// A card of the moments: warm, with dark bold text, popping in over the top of the panels.
RectTransform* MomentCard(Scene& scene, const char* name, Transform* layer, Vector2 size, float fromTop,
                          const char* textKey, float textSize, const Sprite* star, std::vector<Graphic*>& parts) {
  GameObject* card = Node(scene, name, layer);
  card->rectTransform()->Place({0.5f, 1}, size, {0, -fromTop}, {0.5f, 0.5f});
  Image* back = AddSliced(card, Art("Images/button_back"), GOLD);
  back->raycastTarget = false;
  parts.push_back(back);
  const float icon = size.y * 0.55f;
  for (const float side : {-1.0f, 1.0f}) {
    Image* image = Picture(scene, "Star", card->transform(), star, {icon, icon}, 0, 0, Look::TEXT_DARK);
    image->rectTransform()->Place({side < 0 ? 0.0f : 1.0f, 0.5f}, {icon, icon}, {-side * (icon * 0.5f + 24), 0});
    parts.push_back(image);
  }
  Text* text = Label(scene, "Text", card->transform(), textSize, Look::TEXT_DARK, FontStyle::Bold);
  text->rectTransform()->Stretch(icon + 40, 10, icon + 40, 10);
  text->raycastTarget = false;
  Caption(text, textKey);
  parts.push_back(text);
  return card->rectTransform();
}

// The card of a panel built before: the moments sit across its top edge.
RectTransform* PanelCard(Scene& scene, std::string_view panel) {
  GameObject* root = scene.Find(panel);
  if (!root) return nullptr;
  for (Transform* container : root->transform()->children())
    for (Transform* child : container->children())
      if (child->gameObject()->name() == "Card") return dynamic_cast<RectTransform*>(child);
  return nullptr;
}

}  // namespace

void BuildRewardEffects(Scene& scene, Transform* ui, RectTransform* counter, RectTransform* figure) {
  GameObject* layer = Node(scene, "RewardEffects", ui);
  layer->rectTransform()->Stretch();
  auto* effects = layer->AddComponent<RewardEffects>();
  effects->layer = layer->rectTransform();
  // The screen's layout sizes the counter itself, so the figure on it is what swings.
  effects->counter = figure;
  effects->sparkColors = {GOLD, Look::NUT_TEXT, Color{0.98f, 0.55f, 0.3f, 1}, Color::White(), Style::ACCENT_LIGHT};

  if (counter) {
    GameObject* glow = Node(scene, "Glow", counter->transform());
    glow->rectTransform()->Stretch();
    effects->counterGlow = AddSliced(glow, Art("Images/button_back"), GOLD);
    effects->counterGlow->raycastTarget = false;
  }

  const Sprite* dot = Art("Images/icon_dot");
  const Sprite* star = Art("Images/icon_star");
  for (int k = 0; k < SPARK_POOL; ++k) {
    GameObject* spark = Node(scene, "Spark", layer->transform());
    spark->rectTransform()->Place({0.5f, 0.5f}, {36, 36});
    Image* image = AddImage(spark, k % 3 == 0 ? star : dot, Color::White());
    image->raycastTarget = false;
    image->preserveAspect = true;
    effects->sparks.push_back(image);
  }
  effects->newBestCard = MomentCard(scene, "NewBest", layer->transform(), {620, 140}, MOMENT_FROM_TOP, "NEW_BEST",
                                    Look::TITLE, star, effects->newBestParts);
  effects->gameCompleteCard = MomentCard(scene, "GameComplete", layer->transform(), {860, 150}, MOMENT_FROM_TOP,
                                         "GAME_COMPLETE_CHEER", Look::BODY, star, effects->gameCompleteParts);
  for (const char* panel : {"PanelLevelStart", "PanelChapterEnd"})
    if (RectTransform* card = PanelCard(scene, panel)) effects->panelCards.push_back(card);
  effects->panelCardWidth = Look::CARD_WIDTH;
}
