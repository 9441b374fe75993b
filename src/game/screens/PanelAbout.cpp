/*
 * Shows the version and the library list, and lays out one licence as a column of text blocks.
 * ReadIndex turns the index file into rows, and TappedLibrary uses a row's position to find the
 * file, wraps its text and fills the blocks. The blocks are kept in _blocks and reused from one
 * licence to the next. The list and the detail view swap within one container, and which of them
 * is active decides what going back does.
 */
#include "game/screens/PanelAbout.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/BackHandler.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/services/AppIdentity.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/localization/Utility.h"
#include "game/screens/PanelVisibility.h"

namespace {

// Far above any licence text of the build; a larger file is not shown.
constexpr std::uintmax_t MAX_LICENCE_BYTES = 1 << 20;

// Counts the bytes that start a UTF-8 character: continuation bytes have the form 10xxxxxx and are
// skipped, so "é", two bytes long, counts as one.
std::size_t CodePoints(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The byte where `count` code points of `text` end.
std::size_t BytesOf(std::string_view text, std::size_t count) {
  // For "aéb" and a count of 2 the result is 3, the byte where "b" starts, so a cut there never
  // splits a character. A text with no more than `count` characters gives its full size.
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) return i;
  }
  return text.size();
}

// The name is joined to the licence folder's path, so it may hold no slash and no "..", which
// keeps the file inside that folder. Capital letters and spaces are refused too.
bool PlainName(const std::string& file) {
  return !file.empty() && file.size() < 100 &&
         file.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_.") == std::string::npos &&
         file.find("..") == std::string::npos;
}

}  // namespace

void PanelAbout::Awake() {
  if (mainContainer) {
    mainContainer->SetActive(false);
    // From a licence back to the list, from the list back to the settings.
    Engine::BackHandler::Attach(mainContainer, this, [this] { TappedBack(); });
  }
}

bool PanelAbout::isShown() const { return mainContainer && mainContainer->activeSelf(); }

bool PanelAbout::showsLicence() const { return isShown() && detailView && detailView->activeSelf(); }

void PanelAbout::Show() {
  if (textVersion)
    Utility::UpdateText(textVersion, "ABOUT_VERSION", Utility::Arguments{Engine::AppIdentity::version()});
  // Each opening starts at the list, even if the panel was closed while a licence was open.
  if (listView) listView->SetActive(true);
  if (detailView) detailView->SetActive(false);
  SetPanelShown(mainContainer, "PanelAbout", true);
}

void PanelAbout::Hide() { SetPanelShown(mainContainer, "PanelAbout", false); }

void PanelAbout::TappedBack() {
  AudioManager::Instance()->playButtonBlip();
  if (showsLicence()) {
    detailView->SetActive(false);
    listView->SetActive(true);
    return;
  }
  Hide();
}

void PanelAbout::TappedLibrary(std::size_t index) {
  if (index >= libraries.size() || !detailView || !detailContent) return;
  AudioManager::Instance()->playButtonBlip();
  const Library& library = libraries[index];
  const std::filesystem::path path = Engine::Resources::root() / "Licences" / library.file;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  std::string text;
  // On a failed or oversized read the text stays empty. Wrap then returns one blank line, so the
  // detail view still opens with its title.
  if (error || size > MAX_LICENCE_BYTES) {
    Engine::Log::Warning("The licence of {} could not be read from {}", library.name, path.string());
  } else {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
  }
  if (textDetailTitle) textDetailTitle->text = library.name + " — " + library.licence;

  // As many characters a line as the text's width holds at the size it is drawn at now.
  const float drawn = blockFontSize * Engine::Text::sizeFactor();
  const float width = detailContent->rect().width;
  // At a font size of 30 and a size factor of 1 a character takes 16.8, so a width of 850 holds 50
  // columns. The minimum of 20 covers a very narrow or zero width.
  const auto columns = static_cast<std::size_t>(std::max(20.0f, std::floor(width / (drawn * CHARACTER_WIDTH))));
  const std::vector<std::string> lines = Wrap(text, columns);
  const float lineHeight = drawn * LINE_HEIGHT;

  std::size_t used = 0;
  float y = 0;
  // 45 lines fill three blocks of 20, 20 and 5 lines. With a line height of 37.5 they start at 0,
  // 750 and 1500 below the top.
  for (std::size_t first = 0; first < lines.size(); first += LINES_PER_BLOCK, ++used) {
    if (used == _blocks.size()) {
      Engine::GameObject* made = scene().Instantiate(templateTextBlock, detailContent);
      // A null is stored as well, so that an index in _blocks keeps matching its group of lines.
      _blocks.push_back(made ? made->GetComponent<Engine::Text>() : nullptr);
    }
    Engine::Text* block = _blocks[used];
    if (!block) continue;
    const std::size_t last = std::min(lines.size(), first + LINES_PER_BLOCK);
    block->text.clear();
    for (std::size_t i = first; i < last; ++i) {
      if (i > first) block->text += '\n';
      block->text += lines[i];
    }
    block->fontSize = blockFontSize;
    block->gameObject()->SetActive(true);
    Engine::RectTransform* rect = block->rectTransform();
    const float height = static_cast<float>(last - first) * lineHeight;
    // Anchored to the top edge and stretched across the content, so a width delta of 0 means full
    // width and a negative y moves the block down.
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {0, height};
    rect->anchoredPosition = {0, -y};
    y += height;
  }
  // Blocks left over from a longer licence are hidden, not destroyed, and serve again later.
  for (std::size_t i = used; i < _blocks.size(); ++i)
    if (_blocks[i]) _blocks[i]->gameObject()->SetActive(false);
  // The content gets the summed height of the blocks, which sets how far the view can scroll.
  detailContent->sizeDelta = {detailContent->sizeDelta.x, y};
  listView->SetActive(false);
  detailView->SetActive(true);
  if (detailScroll) detailScroll->verticalNormalizedPosition(1);
}

std::vector<PanelAbout::Library> PanelAbout::ReadIndex(const std::filesystem::path& folder) {
  std::vector<Library> libraries;
  std::ifstream in(folder / "index.txt");
  if (!in) {
    Engine::Log::Warning("No list of licences in {}", folder.string());
    return libraries;
  }
  std::string line;
  while (std::getline(in, line) && libraries.size() < 200) {
    if (line.empty()) continue;
    const std::size_t tab = line.find('\t');
    // A missing first tab also makes `second` npos. The row's fields then stay empty and PlainName
    // refuses it below. Further tabs after the second stay in the licence field, which may be
    // empty.
    const std::size_t second = tab == std::string::npos ? tab : line.find('\t', tab + 1);
    Library library;
    if (second != std::string::npos) {
      library.file = line.substr(0, tab);
      library.name = line.substr(tab + 1, second - tab - 1);
      library.licence = line.substr(second + 1);
    }
    if (!PlainName(library.file) || library.name.empty()) {
      Engine::Log::Warning("A row of the list of licences is left out: \"{}\"", line.substr(0, 80));
      continue;
    }
    libraries.push_back(std::move(library));
  }
  return libraries;
}

std::vector<std::string> PanelAbout::Wrap(std::string_view text, std::size_t columns) {
  std::vector<std::string> lines;
  // With 0 columns the cut below would remove nothing from the paragraph and the loop would not
  // end.
  columns = std::max<std::size_t>(columns, 1);
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(start, end - start);
    // Drops the carriage return of files with Windows line ends. An empty paragraph still yields
    // one blank line, so the spacing of the text is kept.
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    do {
      if (CodePoints(paragraph) <= columns) {
        lines.emplace_back(paragraph);
        break;
      }
      // The search for a space includes the character just past the limit: "hello big world" at 9
      // columns is cut at byte 9 into "hello big" and "world", and the space itself is dropped.
      // Without a space, or with one only at the very start, the line is cut at the limit and no
      // character is lost.
      const std::size_t limit = BytesOf(paragraph, columns);
      std::size_t cut = paragraph.rfind(' ', limit);
      std::size_t next = cut + 1;
      if (cut == std::string_view::npos || cut == 0) cut = next = limit;
      lines.emplace_back(paragraph.substr(0, cut));
      paragraph.remove_prefix(next);
    } while (!paragraph.empty());
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}
