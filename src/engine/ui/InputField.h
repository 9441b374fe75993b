#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Callback.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"

namespace Engine {

class Text;

// A text entry. A tap on it gives it the focus, a touch that begins anywhere else takes the focus
// away; while focused it takes the text typed each frame (Input::inputString), shows what an input
// method is still composing after it, and a blinking caret at the end. Its label and placeholder are
// child texts that the scene sets. A multi-line field keeps the line breaks typed into it; one whose
// label keeps its end in view, under a mask, scrolls with what is typed.
class InputField : public Component, public IPointerClickHandler {
 public:
  static constexpr Role ROLE = Role::InputField;
  InputField() : Component(ROLE) {}
  Ref<Text> textComponent;
  Ref<Text> placeholder;
  // Most characters (code points) the text may hold; 0 for no limit.
  int characterLimit = 0;
  bool multiLine = false;
  Color caretColor = Color::White();
  // Caret width in canvas units.
  float caretWidth = 4;
  // Blinks a second: on for half of each blink.
  float caretBlinkRate = 0.85f;

  const std::string& text() const { return _text; }
  // Replaces the text (cut to the limit) and tells the listeners when it changed.
  void text(std::string value);
  // The listener is skipped once its receiver has been destroyed.
  void AddValueChangedListener(const Object* receiver, std::function<void(const std::string&)> onValueChanged) {
    _onValueChanged.emplace_back(receiver, std::move(onValueChanged));
  }

  // What the keyboard does: add text at the end, remove the last character.
  void Append(std::string_view utf8);
  void Backspace();

  bool isFocused() const { return _focused; }
  void ActivateInputField();
  void DeactivateInputField();
  // Whether the caret shows in this frame.
  bool caretVisible() const;

  void OnPointerClick() override;

 protected:
  // Runs when the component wakes: shows the placeholder while the text is empty.
  void Awake() override;
  // Runs every frame: moves the focus on a new touch and takes the typed text while focused.
  void Update() override;
  void OnDisable() override;

 private:
  void Changed();
  void Refresh();

  std::string _text;
  std::string _shownComposition;
  std::vector<Callback<void(const std::string&)>> _onValueChanged;
  bool _focused = false;
  double _blinkStart = 0;
};

}  // namespace Engine
