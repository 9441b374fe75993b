#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Scene.h"
#include "zv/singleton/Singleton.h"

namespace Engine {
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace Engine

// The game's version, its licence and the licences of the libraries in the build: a list of the
// libraries, and one library's licence text, scrollable, at a tap on its row. The texts come from
// the asset folder ("Licences/index.txt" and a text file per library), gathered when the game is built.
class PanelAbout : public ZV::Singleton::Singleton<PanelAbout> {
 public:
  static constexpr const char* INDEX_PATH = "Licences/index.txt";
  // Each block of a licence is a text of its own, so that no picture of text grows past what a
  // renderer can hold.
  static constexpr std::size_t LINES_PER_BLOCK = 20;
  // The share of the font size a character takes on average in the licences' Latin text.
  static constexpr float CHARACTER_WIDTH = 0.56f;
  static constexpr float LINE_HEIGHT = 1.25f;

  struct Library {
    std::string file;
    std::string name;
    std::string licence;
  };

  Engine::GameObject* mainContainer = nullptr;
  Engine::Text* textVersion = nullptr;
  Engine::GameObject* listView = nullptr;
  Engine::GameObject* detailView = nullptr;
  Engine::Text* textDetailTitle = nullptr;
  Engine::RectTransform* detailContent = nullptr;
  Engine::ScrollRect* detailScroll = nullptr;
  // Makes one block of licence text; the panel fills and places it.
  Engine::Prefab templateTextBlock;
  float blockFontSize = 30;
  // The libraries the list shows, in its order (the scene reads the index when it is built).
  std::vector<Library> libraries;

  void Show();
  void Hide();
  bool isShown() const;
  bool showsLicence() const;
  void TappedLibrary(std::size_t index);
  // From a licence back to the list; from the list, closed.
  void TappedBack();

  // The index's rows ("file<TAB>name<TAB>licence"); rows without three fields, or naming a file
  // outside the folder, are left out with a warning.
  static std::vector<Library> ReadIndex(const std::filesystem::path& folder);
  // The text broken into lines of at most `columns` characters, at spaces where it can.
  static std::vector<std::string> Wrap(std::string_view text, std::size_t columns);

 protected:
  // Runs at creation: hides the panel.
  void Awake() override;

 private:
  std::vector<Engine::Text*> _blocks;
};
