/*
 * Holds a line of UTF-8 text, edits it at its end and mirrors it into a label. Update first
 * settles the focus from a new touch, then feeds the frame's typed characters to Append and
 * Backspace. These, like the text setter, finish in Changed, which redraws the label, restarts the
 * caret's blink and calls the listeners. Text still being composed is only shown after the stored
 * text and never becomes part of it here.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

// In UTF-8 the bytes after a character's first have the form 10xxxxxx, so counting the other bytes
// counts code points.
bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

std::size_t CodePoints(std::string_view utf8) {
  std::size_t count = 0;
  for (const char byte : utf8) count += IsContinuation(byte) ? 0 : 1;
  return count;
}

// The longest prefix holding at most `limit` code points.
std::string_view FirstCodePoints(std::string_view utf8, std::size_t limit) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    if (IsContinuation(utf8[at])) continue;
    // The cut falls before the first byte of the character that exceeds the limit, so none is
    // split: "aéb" with a limit of 2 gives the 3 bytes of "aé".
    if (count++ == limit) return utf8.substr(0, at);
  }
  return utf8;
}

}  // namespace

void InputField::Awake() { Refresh(); }

void InputField::text(std::string value) {
  if (characterLimit > 0) value.resize(FirstCodePoints(value, static_cast<std::size_t>(characterLimit)).size());
  // An unchanged value stops here, so a listener may set the text again without calling itself
  // endlessly, once its result settles.
  if (value == _text) return;
  _text = std::move(value);
  Changed();
}

void InputField::Append(std::string_view utf8) {
  if (characterLimit > 0) {
    // The min keeps the unsigned subtraction from wrapping when the text is already longer than
    // the limit, as after the limit was lowered; room is then 0.
    const std::size_t room = static_cast<std::size_t>(characterLimit) -
                             std::min(CodePoints(_text), static_cast<std::size_t>(characterLimit));
    utf8 = FirstCodePoints(utf8, room);
  }
  if (utf8.empty()) return;
  _text += utf8;
  Changed();
}

void InputField::Backspace() {
  if (_text.empty()) return;
  // Steps back over continuation bytes to the first byte of the last code point, so a whole
  // character goes at once.
  std::size_t end = _text.size() - 1;
  while (end > 0 && IsContinuation(_text[end])) --end;
  _text.resize(end);
  Changed();
}

void InputField::Changed() {
  // The label is refreshed before the listeners run, so they find it already showing the new text.
  Refresh();
  _blinkStart = Time::timeAsDouble();
  // A listener may add listeners; the change goes to those present when it happened.
  std::erase_if(_onValueChanged, [](const auto& listener) { return listener.dropped(); });
  const auto listeners = _onValueChanged;
  for (const auto& listener : listeners) listener(_text);
}

void InputField::Refresh() {
  _shownComposition = _focused ? Input::compositionString() : std::string();
  if (Text* label = textComponent.get()) label->text = _text + _shownComposition;
  if (Text* hint = placeholder.get()) hint->enabled(_text.empty() && _shownComposition.empty());
}

void InputField::ActivateInputField() {
  if (!isActiveAndEnabled()) return;
  _focused = true;
  _blinkStart = Time::timeAsDouble();
}

void InputField::DeactivateInputField() {
  _focused = false;
  Refresh();
}

bool InputField::caretVisible() const {
  if (!_focused) return false;
  if (caretBlinkRate <= 0) return true;
  const double period = 1.0 / caretBlinkRate;
  // At a rate of 0.85 the period is about 1.18 seconds, and the caret shows for the first 0.59 of
  // each, counted from the last edit or focus.
  return std::fmod(Time::timeAsDouble() - _blinkStart, period) < period / 2;
}

void InputField::OnPointerClick() { ActivateInputField(); }

void InputField::OnDisable() {
  _focused = false;
  Refresh();
}

void InputField::Update() {
  if (Input::touchCount() > 0) {
    const Touch touch = Input::GetTouch(0);
    if (_focused && touch.phase == TouchPhase::Began) {
      // The field keeps the focus only for a touch on itself (its click focuses it again anyway).
      const Graphic* hit = EventSystem::RaycastUI(touch.position);
      // Walking up the parents makes a touch on a child, such as the label, count as one on the
      // field.
      bool onSelf = false;
      for (const Transform* at = hit ? hit->transform() : nullptr; at && !onSelf; at = at->parent())
        onSelf = at == transform();
      if (!onSelf) DeactivateInputField();
    }
  }
  if (!_focused) return;
  if (const Camera* camera = Camera::main(); camera && rectTransform()) {
    const auto corners = rectTransform()->GetWorldCorners();
    const Vector3 low = camera->WorldToScreenPoint(corners[0]);
    const Vector3 high = camera->WorldToScreenPoint(corners[2]);
    Input::SetTextInputArea({low.x, low.y, high.x - low.x, high.y - low.y});
  }
  // Composing changes no stored text, so it needs a refresh of its own and calls no listener.
  if (Input::compositionString() != _shownComposition) Refresh();
  // Runs of text and backspaces are applied in the order typed: "ab\bc" adds "ab", removes "b",
  // then adds "c".
  for (std::size_t at = 0; at < Input::inputString().size();) {
    const std::string& typed = Input::inputString();
    if (typed[at] == '\b') {
      Backspace();
      ++at;
      continue;
    }
    const std::size_t end = std::min(typed.find('\b', at), typed.size());
    // Control characters have no place in the text; line breaks only in a multi-line field. A tab,
    // as pasted text brings them, is the space it stood for.
    std::string piece;
    for (std::size_t i = at; i < end; ++i) {
      // Unsigned, because the bytes of non-ASCII characters are 0x80 and above and would be
      // negative in a signed char, failing the test against 0x20.
      const auto c = static_cast<unsigned char>(typed[i]);
      if ((c >= 0x20 && c != 0x7F) || (multiLine && c == '\n')) piece += typed[i];
      if (c == '\t') piece += ' ';
    }
    Append(piece);
    at = end;
  }
}

}  // namespace Engine
