/*
 * Fills one result row in one of several forms: blank, rule only, headings, total or values. Each
 * form sets all three texts and the rule, so a reused row keeps nothing from its previous form.
 * The text fields must be assigned; the rule image may be absent.
 */
#include "game/screens/LevelInfoPointRow.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/TextType.h"
#include "game/localization/Utility.h"

void LevelInfoPointRow::ShowLine(bool shown) {
  if (imageLine) imageLine->gameObject()->SetActive(shown);
}

void LevelInfoPointRow::Clear() {
  textNumber->text.clear();
  textTime->text.clear();
  textPoint->text.clear();
  ShowLine(false);
}

void LevelInfoPointRow::MakeLine() {
  Clear();
  // Must follow Clear, which hides the rule.
  ShowLine(true);
}

void LevelInfoPointRow::MakeTitle() {
  Utility::UpdateText(textNumber, TextType::NUMBER_SHORT);
  Utility::UpdateText(textTime, TextType::TIME);
  Utility::UpdateText(textPoint, TextType::POINTS);
  ShowLine(false);
}

void LevelInfoPointRow::ShowTotal(const std::string& totalText) {
  textNumber->text.clear();
  Utility::UpdateText(textTime, TextType::TOTAL);
  textPoint->text = totalText;
  ShowLine(false);
}

void LevelInfoPointRow::Show(const std::string& numberText, const std::string& timeText, const std::string& pointText) {
  textNumber->text = numberText;
  textTime->text = timeText;
  textPoint->text = pointText;
  ShowLine(false);
}
