#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace Engine {

class Camera;
class GameObject;
class Scene;
class Transform;
class RectTransform;
struct Sprite;
class SpriteRenderer;
class WorldText;
class Image;
class InputField;
class Text;
enum class TextAnchor;

// True when the map neither rotates nor shears, within what `scale` pixels per unit can show.
bool IsAxisAligned(const Affine& map, float scale);
// Screen pixels per object unit, for a map that scales both axes alike.
float Scale(const Affine& map);
// 0, 1, 2: left, centre, right.
int HorizontalPlace(TextAnchor anchor);
// The upper left corner of a block of text of this size placed in `area` by the anchor.
Vector2 PlaceBlock(TextAnchor anchor, Rect area, float width, float height);
// Where a label's block of this size goes in its rectangle: as PlaceBlock, but a text that keeps its
// end in view and is taller than its rectangle ends at the rectangle's bottom.
Vector2 PlaceText(const Text& label, Rect area, float width, float height);
// The part of `area` a picture of this aspect fills when it keeps its shape, centred.
Rect FitAspect(Rect area, float aspect);
// A filled image is cut, not squeezed: `area` and `uv` (of the whole picture when called) keep the
// left part of its fill amount. False when nothing of it is left to draw.
bool CutToFill(float fillAmount, Rect& area, Rect& uv);

// A sliced image's borders in canvas units, left, bottom, right, top: one unit per pixel of the
// picture, shrunk together when the rectangle is too small for them.
struct SliceBorders {
  float left, bottom, right, top;
};
SliceBorders BordersOf(const Sprite& sprite, Rect area);
// The nine pieces of a sliced image, each with its part of the picture (v growing downwards);
// pieces with no area are left out. Returns how many were written.
struct SlicePiece {
  Rect local;
  Rect uv;
};
int SlicePieces(const Sprite& sprite, Rect area, SliceBorders borders, SlicePiece (&pieces)[9]);

// Walks a scene in the order it is drawn: the world's sprites and texts by sorting order
// (hierarchy order among equal orders), then every canvas in hierarchy order, parents before
// children, each canvas group's alpha and a pressed button's tint applied. A backend says how each
// piece is drawn.
class SceneWalk {
 public:
  virtual ~SceneWalk() = default;

  // What the label shows at this size in a rectangle of `maxWidth` by `maxHeight` pixels: its text,
  // or for a label that cuts with an ellipsis and does not fit, the longest start of it that fits
  // with "…" after it, a word of a spaced script left out whole rather than cut. The same in every
  // renderer, as each measures with its own layout; worked out once for each text and size.
  const std::string& ShownText(const Text& label, int pixelSize, int wrapWidth, int maxWidth, int maxHeight);

 protected:
  static const Camera* MainCamera(const Scene& scene);
  // Sets the camera's view over `_width` by `_height` pixels and walks the scene.
  void Walk(const Scene& scene, const Camera& camera);

  virtual void DrawSprite(const SpriteRenderer& sprite) = 0;
  virtual void DrawWorldText(const WorldText& text) = 0;
  // An image with a sprite over `area`, a rectangle of some size in the object's units.
  virtual void DrawImage(const Image& image, const Affine& toScreen, Rect area, Color color) = 0;
  virtual void DrawText(const Text& text, const RectTransform& rect, float pixelsPerUnit, Color color) = 0;
  // The label's text laid out at this size, in pixels; zero when it shows nothing.
  Vector2Int MeasureText(const Text& label, int pixelSize, int wrapWidth);
  // A string laid out in the label's style at this size, in pixels; zero when it shows nothing.
  virtual Vector2Int MeasureString(std::string_view text, const Text& label, int pixelSize, int wrapWidth) = 0;
  // Where the label's last line ends: its width in pixels, and how many lines there are (none when
  // it shows nothing).
  struct TextEnd {
    int lastLineWidth = 0;
    int lineCount = 0;
  };
  virtual TextEnd MeasureTextEnd(const Text& label, int pixelSize, int wrapWidth) = 0;
  // The pixels per unit a label in this rectangle is laid out at: the canvas's, unless a renderer
  // lays text out at the size a scaled rectangle shows it.
  virtual float TextPixelsPerUnit(const RectTransform&, float canvasPixelsPerUnit) { return canvasPixelsPerUnit; }
  // The size a label that shrinks to fit is laid out at in a rectangle of `maxWidth` by `maxHeight`
  // pixels: the largest of the sizes tried, never below its smallest, at which it fits.
  int FitPixelSize(const Text& label, int pixelSize, int wrapWidth, int maxWidth, int maxHeight);
  // A plain rectangle of the colour, `local` in the object's units.
  virtual void DrawRect(const Affine& toScreen, Rect local, Color color) = 0;
  // Keeps later drawing inside the mask's rectangle; false when nothing of it is left to draw
  // into. Each push that succeeds is followed by a pop. A backend that cannot clip draws it all.
  virtual bool PushClip(const RectTransform& mask);
  virtual void PopClip() {}
  // The screen pixels a mask covers, from its left and top edges to its right and bottom ones: the
  // bounds of its corners, rounded as DrawQuad rounds edges, so a mask cuts exactly where an image
  // of its size ends.
  struct ScreenBounds {
    float left, top, right, bottom;
  };
  ScreenBounds MaskBounds(const RectTransform& mask) const;

  Affine _worldToScreen;
  // The object whose piece the walk is drawing now, for a walk that asks what is drawn where.
  const GameObject* _drawing = nullptr;
  float _pixelsPerWorldUnit = 1;
  int _width = 0;
  int _height = 0;

 private:
  struct WorldItem {
    int sortingOrder = 0;
    int sequence = 0;
    const SpriteRenderer* sprite = nullptr;
    const WorldText* text = nullptr;
  };

  void CollectWorld(const Transform& node);
  void WalkCanvases(const Transform& node);
  // `alpha`: the product of the canvas groups above the node.
  void WalkCanvasTree(const Transform& node, float pixelsPerUnit, float alpha);
  void DrawCaret(const InputField& field, float pixelsPerUnit);

  std::vector<WorldItem> _world;
  // Sets _cutKey to the label's text and style with the numbers.
  void KeyOf(const Text& label, std::initializer_list<int> numbers);

  std::unordered_map<std::string, std::string> _cutTexts;
  std::unordered_map<std::string, int> _fitSizes;
  std::string _cutKey;
};

}  // namespace Engine
