/*
 * Runs the script as one coroutine that suspends between frames, so each press goes through the
 * same input queue and hit tests as a finger's. A step's path is resolved by a depth-first search
 * of the active objects, the object found is projected to a screen point, and a ray at that point
 * must come back to it before anything is pressed. A failure records the status, reports one line
 * and asks the game to quit, and the coroutine then returns at once. Finding, projecting and
 * describing an object are static and need no running script.
 */
#include "app/ScriptPlayer.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

#include "app/DemoCaption.h"
#include "engine/Application.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/DrawnOver.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"

using namespace Engine;

namespace {

// A component's class without its namespaces ("PanelConfirm" for a PanelConfirm, "Params" for a
// ZV::Core::Params), and with them.
bool IsOfClass(const Component& component, std::string_view name) {
  // Applied to a reference, typeid gives the object's real class rather than Component. The
  // demangled name is allocated with malloc, so it is released with free.
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> full(
      abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status), &std::free);
  if (status != 0 || !full) return false;
  const std::string_view spelled = full.get();
  const std::size_t colons = spelled.rfind("::");
  // For "ZV::Core::Params" the last "::" is at 8, so the text from 10 on, "Params", is compared.
  // "Core::Params" matches neither form.
  return spelled == name || (colons != std::string_view::npos && spelled.substr(colons + 2) == name);
}

bool Matches(const GameObject& object, std::string_view part) {
  if (object.name() == part) return true;
  for (const auto& component : object.components())
    if (IsOfClass(*component, part)) return true;
  return false;
}

// Whether the ancestors of `object`, going up, hold each earlier part of the path in turn.
bool AncestorsMatch(const GameObject& object, std::string_view prefix) {
  const Transform* at = object.transform()->parent();
  // Parts are taken from the right, and ancestors that match nothing are skipped, so a path may
  // leave levels out. Taking the nearest match is enough, as it leaves the most ancestors for the
  // parts still to come.
  while (!prefix.empty()) {
    const std::size_t slash = prefix.rfind('/');
    const std::string_view part = slash == std::string_view::npos ? prefix : prefix.substr(slash + 1);
    prefix = slash == std::string_view::npos ? std::string_view() : prefix.substr(0, slash);
    while (at && !Matches(*at->gameObject(), part)) at = at->parent();
    if (!at) return false;
    // Moves past the matched ancestor, so one object cannot stand for two parts of the path.
    at = at->parent();
  }
  return true;
}

GameObject* FindUnder(const Transform& node, std::string_view name, std::string_view prefix,
                      const std::function<bool(const GameObject&)>& accept) {
  GameObject* object = node.gameObject();
  // An inactive object has no active descendants, so its whole subtree is skipped.
  if (!object->activeInHierarchy() || object->pendingDestroy()) return nullptr;
  // A parent is tested before its children and siblings in their order, so of several matches the
  // first in that order wins.
  if (object->name() == name && AncestorsMatch(*object, prefix) && (!accept || accept(*object))) return object;
  for (const Transform* child : node.children())
    if (GameObject* found = FindUnder(*child, name, prefix, accept)) return found;
  return nullptr;
}

GameObject* FindIf(const Scene& scene, std::string_view path, const std::function<bool(const GameObject&)>& accept) {
  const std::size_t slash = path.rfind('/');
  // The last part is compared with object names only; class names count just for the parts before
  // it. "PanelConfirm/UserTappedOK" splits into the name "UserTappedOK" and the prefix
  // "PanelConfirm".
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::string_view prefix = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
  for (const GameObject* root : scene.roots())
    if (GameObject* found = FindUnder(*root->transform(), name, prefix, accept)) return found;
  return nullptr;
}

// The object's names from its root down ("Canvas/PanelRate/buttonRateOK").
std::string PathOf(const GameObject& object) {
  std::string path = object.name();
  for (const Transform* at = object.transform()->parent(); at; at = at->parent())
    path = at->gameObject()->name() + "/" + path;
  return path;
}

// The target itself counts as well as its descendants, so a button whose label or icon takes the
// ray is still hit.
bool IsWithin(const GameObject& object, const GameObject& target) {
  for (const Transform* at = object.transform(); at; at = at->parent())
    if (at->gameObject() == &target) return true;
  return false;
}

// What a finger at the point would touch: the topmost UI target through the event system for a UI
// object, the collider through the main camera for an object of the world, as the board's cells.
const GameObject* HitAt(const GameObject& target, Vector2 point) {
  if (target.rectTransform()) {
    const Graphic* hit = EventSystem::RaycastUI(point);
    return hit ? hit->gameObject() : nullptr;
  }
  const Camera* camera = Camera::main();
  if (!camera) return nullptr;
  const Vector3 world = camera->ScreenToWorldPoint({point.x, point.y, 0});
  const RaycastHit2D hit = Physics2D::Raycast(world.xy(), camera->forward().xy());
  return hit ? hit.collider->gameObject() : nullptr;
}

bool OnScreen(Vector2 point) {
  // The far edges are outside: on a screen 1080 wide, x = 1079.5 is on it and x = 1080 is not.
  return point.x >= 0 && point.y >= 0 && point.x < static_cast<float>(Screen::width()) &&
         point.y < static_cast<float>(Screen::height());
}

}  // namespace

GameObject* ScriptPlayer::Find(const Scene& scene, std::string_view name) { return FindIf(scene, name, nullptr); }

bool ScriptPlayer::ScreenCentre(const GameObject& object, Vector2& centre) {
  const Camera* camera = Camera::main();
  Vector3 world = object.transform()->position();
  if (const RectTransform* rect = object.rectTransform()) {
    // The nearest canvas going up that has a camera decides; a canvas without one is passed over,
    // and the main camera is the fallback.
    for (const Transform* at = rect; at; at = at->parent()) {
      const auto* canvas = at->gameObject()->GetComponent<Canvas>();
      if (canvas && canvas->worldCamera) {
        camera = canvas->worldCamera.get();
        break;
      }
    }
    const auto corners = rect->GetWorldCorners();
    // The midpoint of two opposite corners is the centre wherever the pivot lies.
    world = (corners[0] + corners[2]) * 0.5f;
  } else if (const auto* box = object.GetComponent<BoxCollider2D>()) {
    // The collider's offset is in local units, so it goes through the transform to pick up scale
    // and rotation.
    world = object.transform()->TransformPoint({box->offset.x, box->offset.y, 0});
  }
  if (!camera) return false;
  centre = camera->WorldToScreenPoint(world).xy();
  return true;
}

bool ScriptPlayer::ScreenRect(const GameObject& object, Rect& rect) {
  const Camera* camera = Camera::main();
  std::vector<Vector3> corners;
  if (const RectTransform* ui = object.rectTransform()) {
    for (const Transform* at = ui; at; at = at->parent()) {
      const auto* canvas = at->gameObject()->GetComponent<Canvas>();
      if (canvas && canvas->worldCamera) {
        camera = canvas->worldCamera.get();
        break;
      }
    }
    const auto world = ui->GetWorldCorners();
    corners.assign(world.begin(), world.end());
  } else {
    Vector2 size, offset;
    // A collider is preferred to the sprite, as it is what a touch hits. With neither, the size
    // stays zero and the four corners fall on one point.
    if (const auto* box = object.GetComponent<BoxCollider2D>()) {
      size = box->size;
      offset = box->offset;
    } else if (const auto* sprite = object.GetComponent<SpriteRenderer>(); sprite && sprite->sprite) {
      size = sprite->sprite->worldSize();
    }
    for (const Vector2 corner :
         {Vector2{-0.5f, -0.5f}, Vector2{0.5f, 0.5f}, Vector2{-0.5f, 0.5f}, Vector2{0.5f, -0.5f}})
      corners.push_back(
          object.transform()->TransformPoint({offset.x + corner.x * size.x, offset.y + corner.y * size.y, 0}));
  }
  if (!camera) return false;
  // Starting from the infinities lets the first corner set both bounds. All four corners are
  // projected because under rotation any of them can be the outermost.
  Vector2 lower{INFINITY, INFINITY}, upper{-INFINITY, -INFINITY};
  for (const Vector3& corner : corners) {
    const Vector2 point = camera->WorldToScreenPoint(corner).xy();
    lower = {std::min(lower.x, point.x), std::min(lower.y, point.y)};
    upper = {std::max(upper.x, point.x), std::max(upper.y, point.y)};
  }
  rect = {lower.x, lower.y, upper.x - lower.x, upper.y - lower.y};
  return true;
}

std::string ScriptPlayer::RectLine(const Scene& scene, const GameObject& object, std::string_view name) {
  Rect rect;
  Vector2 centre;
  // If no camera is found the rectangle keeps its initial value and the line says it is not
  // visible.
  const bool placed = ScreenRect(object, rect) && ScreenCentre(object, centre);
  const bool visible = placed && OnScreen(centre) && !IsDrawnOver(scene, object, centre);
  const long left = std::lround(rect.xMin()), bottom = std::lround(rect.yMin());
  // The name is the script's own word, which holds no space; quotes and backslashes are escaped.
  std::string quoted;
  for (const char c : name) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  // Width and height are differences of rounded edges, not rounded sizes, so rectangles that share
  // an edge still meet. Edges at 10.4 and 20.6 give x 10 and w 11, though the exact width is 10.2.
  // The doubled braces print as single ones.
  return fmt::format(R"({{"event":"rect","name":"{}","x":{},"y":{},"w":{},"h":{},"visible":{}}})", quoted, left, bottom,
                     std::lround(rect.xMax()) - left, std::lround(rect.yMax()) - bottom, visible);
}

void ScriptPlayer::Start() { StartCoroutine(Play()); }

// Does not stop the coroutine by itself: Play must co_return right after calling it, or the next
// step would still run.
void ScriptPlayer::Fail(const ScriptStep& step, const std::string& reason) {
  // Indexed by the value of the step's kind, so the order here must follow ScriptStep::Kind, and a
  // new kind needs its verb in the same place.
  static constexpr const char* VERBS[] = {"tap",  "touch", "type",    "wait", "until",
                                          "shot", "quit",  "caption", "back", "locate"};
  const char* verb = VERBS[static_cast<int>(step.kind)];
  const std::string subject = step.name.empty() ? verb : fmt::format("{} {}", verb, step.name);
  _status = FAILURE_STATUS;
  _finished = true;
  if (report) report(fmt::format("script line {}: {}: {}", step.line, subject, reason));
  Application::Quit();
}

Routine ScriptPlayer::Play() {
  using Kind = ScriptStep::Kind;
  // The loop keeps references into `steps` across suspensions, so the vector must not change once
  // play has begun.
  for (const ScriptStep& step : steps) {
    const double begun = Time::timeAsDouble();
    // Each step has its own clock. The small tolerance keeps rounding in the time difference from
    // costing one more frame when the limit has in effect been reached.
    const auto timedOut = [begun](double limit) { return Time::timeAsDouble() - begun >= limit - 1e-9; };
    switch (step.kind) {
      case Kind::Tap:
      case Kind::Type:
      case Kind::Touch: {
        Vector2 at = step.point;
        // Found before the press but needed after it, so it is tested again once the two frames
        // have passed.
        Ref<InputField> field;
        if (step.kind != Kind::Touch) {
          const auto accept = [&step](const GameObject& object) {
            // For typing, an object of the right name without an input field is passed over and
            // the search goes on to the next one.
            return step.kind != Kind::Type || object.GetComponent<InputField>() != nullptr;
          };
          // Looked for once the frame is laid out, so the point is where the object is drawn and
          // where the next frame's touch lands; the press goes into that frame's input.
          GameObject* target = nullptr;
          for (;;) {
            co_await EndOfFrame{};
            // The search comes before the time check, so an object that appears in the very frame
            // the limit is reached is still used.
            if ((target = FindIf(scene(), step.name, accept))) break;
            if (timedOut(FIND_TIME_LIMIT)) {
              Fail(step, fmt::format("no active {} of that name within {} s",
                                     step.kind == Kind::Type ? "input field" : "object", FIND_TIME_LIMIT));
              co_return;
            }
          }
          field = target->GetComponent<InputField>();
          if (!ScreenCentre(*target, at)) {
            Fail(step, "no camera shows it");
            co_return;
          }
          if (!OnScreen(at)) {
            Fail(step, fmt::format("the point ({}, {}) is off the screen of {}x{}", at.x, at.y, Screen::width(),
                                   Screen::height()));
            co_return;
          }
          const GameObject* hit = HitAt(*target, at);
          // Checked before any input is pushed, so a covered object fails the step without
          // pressing whatever lies over it. The message gives that object's full path.
          if (!hit || !IsWithin(*hit, *target)) {
            Fail(step, fmt::format("the point ({}, {}) hits {}", at.x, at.y, hit ? PathOf(*hit) : "nothing"));
            co_return;
          }
        } else if (!OnScreen(at)) {
          Fail(step, fmt::format("the point ({}, {}) is off the screen of {}x{}", at.x, at.y, Screen::width(),
                                 Screen::height()));
          co_return;
        }
        // Pressed in one frame, lifted in the next, as the bot's finger does.
        Input::Push(0, TouchAction::Down, at);
        co_await NextFrame{};
        Input::Push(0, TouchAction::Up, at);
        // Gives the game a frame to act on the lift before the focus is tested or the next step
        // begins.
        co_await NextFrame{};
        if (step.kind == Kind::Type) {
          if (!field || !field->isFocused()) {
            Fail(step, "the field did not take the focus");
            co_return;
          }
          Input::PushText(step.text);
          co_await NextFrame{};
        }
        break;
      }
      case Kind::Wait: co_await WaitForSeconds{static_cast<float>(step.seconds)}; break;
      case Kind::Until:
        // Tested at once, so an object that is already active costs no frame.
        while (!Find(scene(), step.name)) {
          if (timedOut(step.seconds)) {
            Fail(step, fmt::format("no active object of that name within {} s", step.seconds));
            co_return;
          }
          co_await NextFrame{};
        }
        break;
      case Kind::Shot:
        // After the frame is drawn, so the picture is what the screen shows.
        co_await EndOfFrame{};
        // A missing callback counts as a failed shot, whereas locate without an output just prints
        // nothing.
        if (!screenshot || !screenshot(step.name)) {
          Fail(step, "the screenshot could not be written");
          co_return;
        }
        break;
      case Kind::Caption: DemoCaption::Show(scene(), step.name); break;
      case Kind::Locate: {
        // As tap finds its object: once the frame is laid out, so the rectangle is the one drawn.
        GameObject* target = nullptr;
        for (;;) {
          co_await EndOfFrame{};
          if ((target = Find(scene(), step.name))) break;
          if (timedOut(FIND_TIME_LIMIT)) {
            Fail(step, fmt::format("no active object of that name within {} s", FIND_TIME_LIMIT));
            co_return;
          }
        }
        if (output) output(RectLine(scene(), *target, step.name));
        break;
      }
      case Kind::Back:
        // Read in the next frame, which answers it before any component's update.
        Input::PushBack();
        co_await NextFrame{};
        break;
      case Kind::Quit:
        // Ends the script whatever `quitAtEnd` says, and leaves the status at 0.
        _finished = true;
        Application::Quit();
        co_return;
    }
  }
  // Reached only when no step failed or quit, and at once for an empty script.
  _finished = true;
  if (quitAtEnd) Application::Quit();
}
