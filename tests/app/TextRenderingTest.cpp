/*
 * Checks how text is measured, wrapped, fitted, cut and drawn, from single font faces up to a
 * rendered scene. The font tests ask a chain of faces which one draws a character, then measure
 * and draw rows with that face's glyphs. The layout tests turn UTF-8 text into lines of runs,
 * where a run is a byte range of the source, and map the runs back to the text to prove that
 * nothing is lost or broken in the wrong place. The scene tests change one text component and look
 * at the picture, the text cache or the string the renderer would show. The real string tables and
 * installed fonts are the input, so a missing font package fails these tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/View.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/FontChain.h"
#include "engine/backends/sdl/GlyphFont.h"
#include "engine/backends/sdl/SceneRenderer.h"
#include "engine/backends/sdl/SoftwareCanvas.h"
#include "engine/backends/sdl/TextLayout.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"

namespace {

using Engine::TextLayout;

// One language's strings as key and text pairs; the locale is the file's name without its
// extension, so zh.json gives "zh".
struct StringTable {
  std::string locale;
  std::vector<std::pair<std::string, std::string>> strings;
};

// Reads each JSON file of the strings folder. The order of the tables is that of the directory
// listing, which is unspecified, so callers must look at the locale and not at the position.
std::vector<StringTable> StringTables() {
  std::vector<StringTable> tables;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(TOLVU_TEST_ASSET_DIR) / "strings")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream file(entry.path());
    // With exceptions turned off, malformed JSON gives a discarded value. That is not an object,
    // so the check below skips the file, and the test that counts the tables notices the gap.
    const nlohmann::json table = nlohmann::json::parse(file, nullptr, false);
    if (!table.is_object()) continue;
    StringTable read{entry.path().stem().string(), {}};
    for (const auto& [key, value] : table.items())
      if (value.is_string()) read.strings.emplace_back(key, value.get<std::string>());
    tables.push_back(std::move(read));
  }
  return tables;
}

// Decodes UTF-8 into code points. The loop has no step of its own because NextCodePoint moves the
// offset past what it read.
std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> points;
  for (std::size_t at = 0; at < text.size();) points.push_back(TextLayout::NextCodePoint(text, at));
  return points;
}

TEST(TextFonts, EveryCharacterOfEveryStringTableIsDrawnByTheFontChain) {
  Engine::FontChain& fonts = Engine::FontChain::Shared();
  ASSERT_TRUE(fonts.hasLatin()) << "install fonts-dejavu-core";
  ASSERT_TRUE(fonts.hasChinese()) << "install fonts-wqy-microhei";
  const std::vector<StringTable> tables = StringTables();
  // A table that was skipped as unreadable shows up here as a wrong count, instead of passing
  // unchecked.
  ASSERT_EQ(tables.size(), 6u);
  for (const StringTable& table : tables) {
    SCOPED_TRACE(table.locale);
    ASSERT_FALSE(table.strings.empty());
    bool usedChineseFace = false;
    for (const auto& [key, text] : table.strings) {
      for (const char32_t c : CodePoints(text)) {
        // Control characters, the space and the ideographic space U+3000 leave no ink, so no face
        // is demanded for them.
        if (c <= U' ' || c == 0x3000) continue;
        const int face = fonts.FaceFor(c);
        EXPECT_GE(face, 0) << key << ": no face draws U+" << std::hex << static_cast<unsigned>(c);
        // Latin languages, Turkish and Azerbaijani letters too, are drawn in the one Latin family.
        if (table.locale != "zh") {
          EXPECT_EQ(face, 0) << key << ": U+" << std::hex << static_cast<unsigned>(c);
        }
        // Face 0 is the Latin one, so an index above 0 means the text went on to a later face.
        usedChineseFace = usedChineseFace || face > 0;
      }
    }
    // Checked in both directions: the Chinese table must need a later face at least once, and no
    // other table may.
    EXPECT_EQ(usedChineseFace, table.locale == "zh");
  }
}

// A fontconfig that knows no fonts, for as long as it lives.
class NoFontconfigFonts {
 public:
  // Points fontconfig at a configuration whose only font folder is never created. The temporary
  // stream is closed at the end of its statement, so the file is complete before the variable
  // names it.
  NoFontconfigFonts() {
    std::ofstream(folder / "fonts.conf") << "<?xml version=\"1.0\"?><fontconfig><dir>" << (folder / "none").string()
                                         << "</dir><cachedir>" << (folder / "cache").string()
                                         << "</cachedir></fontconfig>";
    ::setenv("FONTCONFIG_FILE", (folder / "fonts.conf").c_str(), 1);
  }
  ~NoFontconfigFonts() { ::unsetenv("FONTCONFIG_FILE"); }
  NoFontconfigFonts(const NoFontconfigFonts&) = delete;
  NoFontconfigFonts& operator=(const NoFontconfigFonts&) = delete;

  // Public because a test also takes its missing "none" folder as the place to look for the
  // packages' files. As a member it exists before the constructor's body writes into it and
  // outlasts the destructor's body.
  const ::Test::TempDir folder;
};

TEST(TextFonts, TheKnownFacesAreOpenedFromTheirPackagesFilesWithoutFontconfig) {
  // Declared before the chain, so the variable is already set when the chain is built and stays
  // set until the chain is gone.
  const NoFontconfigFonts noFonts;
  Engine::LogCapture log;
  Engine::FontChain fonts;
  ASSERT_TRUE(fonts.hasLatin()) << "install fonts-dejavu-core";
  ASSERT_TRUE(fonts.hasChinese()) << "install fonts-wqy-microhei";
  EXPECT_EQ(fonts.faceCount(), 2);
  EXPECT_EQ(fonts.faceFamily(fonts.FaceFor(U'ə')), "DejaVu Sans");
  EXPECT_EQ(fonts.faceFamily(fonts.FaceFor(U'关')), "WenQuanYi Micro Hei");
  EXPECT_EQ(log.Count("Text:"), 0);
  // A character neither has is asked of fontconfig, which knows none here.
  EXPECT_EQ(fonts.FaceFor(U'\u0D05'), -1);
  // Preparing the other fonts must not change the outcome: a second unknown character still finds
  // no face and the count stays at two.
  fonts.PrepareOthers();
  EXPECT_EQ(fonts.FaceFor(U'\u0E01'), -1);
  EXPECT_EQ(fonts.faceCount(), 2);
}

TEST(TextFonts, WithoutFontsTheLogNamesThePackagesAndTextDrawsNothing) {
  // Neither the packages' files nor any font fontconfig knows, as on a machine without the font
  // packages.
  const NoFontconfigFonts noFonts;
  Engine::LogCapture log;
  // The chain is given a folder that does not exist, so the packages' files cannot be found even
  // on a machine that has them installed.
  Engine::FontChain fonts(noFonts.folder / "none");
  EXPECT_FALSE(fonts.hasLatin());
  EXPECT_FALSE(fonts.hasChinese());
  EXPECT_EQ(log.Count("install the Debian package fonts-dejavu-core"), 1);
  EXPECT_EQ(log.Count("install the Debian package fonts-wqy-microhei"), 1);
  EXPECT_EQ(fonts.FaceFor(U'A'), -1);

  TextLayout layout;
  layout.Build("Level 1 第1关", {20, false, 0, 1}, fonts);
  EXPECT_EQ(layout.width(), 0);
  // The string has eleven characters, two of them spaces. Spaces do not count as missing, which
  // leaves nine.
  EXPECT_EQ(layout.missingGlyphs(), 9);
}

TEST(TextFonts, ARowsInkStaysInItsMeasuredBoxKerningPullsPairsInAndBoldWidens) {
  Engine::FontChain fonts;
  ASSERT_TRUE(fonts.hasLatin());
  constexpr int SIZE = 40;
  Engine::GlyphFont* regular = fonts.Font(fonts.FaceFor(U'A'), SIZE, false);
  Engine::GlyphFont* bold = fonts.Font(fonts.FaceFor(U'A'), SIZE, true);
  Engine::GlyphFont* chinese = fonts.Font(fonts.FaceFor(U'关'), SIZE, false);
  // The Chinese face has no bold file: FreeType makes its bold.
  Engine::GlyphFont* chineseBold = fonts.Font(fonts.FaceFor(U'关'), SIZE, true);
  ASSERT_TRUE(regular && bold && chinese && chineseBold);

  // The same letters and ends: only the kerning of AV and VA pairs makes the first narrower.
  EXPECT_LT(regular->Measure(U"AVAVAV") + 5, regular->Measure(U"AAAVVV"));
  EXPECT_GT(bold->Measure(U"Tolvu"), regular->Measure(U"Tolvu"));
  EXPECT_GT(chineseBold->Measure(U"第1关"), chinese->Measure(U"第1关"));
  // A tab is measured as a single space, not as a jump to a tab stop.
  EXPECT_EQ(regular->Measure(U"a\tb"), regular->Measure(U"a b"));
  EXPECT_EQ(regular->Measure(U""), 0);

  // Glyphs that reach left of the pen or past their advance, drawn with a margin around the box.
  const struct {
    Engine::GlyphFont* font;
    std::u32string text;
  } rows[] = {{regular, U"AV"}, {regular, U"jfy"},     {regular, U"Ţ,"},
              {bold, U"Wıf"},   {chinese, U"第1关，"}, {chineseBold, U"第1关，"}};
  for (const auto& [font, text] : rows) {
    // The measured width is the box under test. With SIZE 40 the surface adds 40 pixels on each
    // side and is 120 high, so ink that leaves the box still lands on the surface and can be seen.
    const int width = font->Measure(text);
    constexpr int MARGIN = SIZE;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width + 2 * MARGIN, 3 * SIZE, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    // Transparent white: drawing should change only the alpha, so the alpha byte alone tells where
    // there is ink.
    SDL_FillRect(surface, nullptr, 0x00FFFFFF);
    // The pen starts at x 40 and the baseline lies at y 80, which leaves room above and below for
    // accents and descenders.
    font->Draw(text, surface, MARGIN, 2 * SIZE);
    // The bounds start inside out, so the first inked pixel sets all four and a right edge still
    // at -1 means nothing was drawn.
    int left = surface->w, right = -1, top = surface->h, bottom = -1;
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x) {
        // The pitch is in bytes and a pixel takes four, hence the division; rows may be longer
        // than the visible width.
        const auto pixel = static_cast<const std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
        EXPECT_EQ(pixel & 0xFFFFFF, 0xFFFFFFu);
        if (pixel >> 24)
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
    SDL_FreeSurface(surface);
    // Asserted after the surface is freed, because a failed assertion leaves the test at once.
    ASSERT_GE(right, 0) << "nothing drawn";
    EXPECT_GE(left, MARGIN);
    EXPECT_LT(right, MARGIN + width);
    EXPECT_GE(top, 2 * SIZE - font->ascent());
    // The descent is subtracted from the baseline, so it is negative for a face that reaches below
    // it: -10 would allow ink down to row 90.
    EXPECT_LE(bottom, 2 * SIZE - font->descent());
  }
}

// The coverage a row draws, in a surface with room around its box.
std::vector<std::uint32_t> DrawnRow(Engine::GlyphFont& font, std::u32string_view text, int size) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, font.Measure(text) + 2 * size, 3 * size, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return {};
  SDL_FillRect(surface, nullptr, 0x00FFFFFF);
  font.Draw(text, surface, size, 2 * size);
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < surface->h; ++y) {
    // Rows are copied one at a time by pitch, and only the visible width of each, so padding bytes
    // never enter the comparison.
    const auto* row = static_cast<const std::uint32_t*>(surface->pixels) + y * surface->pitch / 4;
    pixels.insert(pixels.end(), row, row + surface->w);
  }
  SDL_FreeSurface(surface);
  return pixels;
}

TEST(TextFonts, SizesOfOneFaceUsedInTurnMeasureAndDrawAsAFaceOpenedForEachAlone) {
  constexpr int SIZES[] = {40, 14, 27};
  const struct {
    char32_t face;
    bool bold;
    std::u32string text;
  } rows[] = {
      {U'A', false, U"AVAVAV Tolvu ə"}, {U'A', true, U"Wıf To"}, {U'关', false, U"第1关，"}, {U'关', true, U"第1关"}};
  Engine::FontChain shared;
  ASSERT_TRUE(shared.hasLatin() && shared.hasChinese());
  for (const auto& row : rows) {
    std::vector<Engine::GlyphFont*> fonts;
    // All sizes are fetched from the one chain before any is used, so each is measured and drawn
    // while the others are open too.
    for (const int size : SIZES) fonts.push_back(shared.Font(shared.FaceFor(row.face), size, row.bold));
    // Each size drawn after the others, twice, as a screen's texts of several sizes are.
    for (int round = 0; round < 2; ++round)
      for (std::size_t i = 0; i < fonts.size(); ++i) {
        // A new chain for every comparison: its font has never shared a face with another size,
        // which makes it the reference.
        Engine::FontChain alone;
        Engine::GlyphFont* own = alone.Font(alone.FaceFor(row.face), SIZES[i], row.bold);
        ASSERT_TRUE(fonts[i] && own);
        const std::string what =
            "size " + std::to_string(SIZES[i]) + (row.bold ? " bold" : "") + " round " + std::to_string(round);
        EXPECT_EQ(fonts[i]->Measure(row.text), own->Measure(row.text)) << what;
        EXPECT_EQ(fonts[i]->ascent(), own->ascent()) << what;
        EXPECT_EQ(fonts[i]->lineSkip(), own->lineSkip()) << what;
        // Compared inside EXPECT_TRUE, so a failure prints the label and not thousands of pixel
        // values.
        EXPECT_TRUE(DrawnRow(*fonts[i], row.text, SIZES[i]) == DrawnRow(*own, row.text, SIZES[i])) << what;
      }
  }
}

TEST(TextFonts, MalformedBytesReadAsReplacementCharacters) {
  // The literal is split before the b because a hex escape takes every hex digit after it, and
  // \xB8b would be one escape. Each bad byte gives its own replacement: FF one, the cut-off E4 B8
  // two, the overlong C0 AF two, while the valid four-byte sequence reads as U+1F600.
  const std::string text =
      "a\xC3\xA9\xFF\xE4\xB8"
      "b\xF0\x9F\x98\x80\xC0\xAF";
  EXPECT_EQ(CodePoints(text),
            (std::vector<char32_t>{U'a', U'é', 0xFFFD, 0xFFFD, 0xFFFD, U'b', 0x1F600, 0xFFFD, 0xFFFD}));
}

struct WrapCase {
  const char* name;
  std::string text;
  bool spaced;  // lines break at spaces; otherwise between characters
};

// Where the first piece that can end a line ends, from `at`: the next word, or the next character
// with the punctuation that may not start a line.
std::size_t NextPieceEnd(std::string_view text, std::size_t at, bool spaced) {
  std::size_t end = at;
  if (spaced) {
    while (end < text.size() && text[end] != ' ') TextLayout::NextCodePoint(text, end);
    // The space itself is left out, since a space at the end of a line needs no room.
    return end;
  }
  TextLayout::NextCodePoint(text, end);
  // Looks one character ahead and moves the end only past punctuation. For "吗？这" the end goes from
  // 3 to 6 bytes over the question mark, then 这 stops the loop and 6 is returned.
  for (std::size_t next = end; next < text.size(); end = next)
    if (std::u32string_view(U"，。！？").find(TextLayout::NextCodePoint(text, next)) == std::u32string_view::npos)
      break;
  return end;
}

TEST(TextLayout, WrapsBetweenWordsOrChineseCharactersWithinTheWidthAndLosesNothing) {
  const std::vector<WrapCase> cases{
      {"English", "Great! Could you rate us on the store? It helps us a lot.", true},
      {"Azerbaijani", "Əla! Mağazada bizi qiymətləndirə bilərsinizmi? Bu, bizə çox kömək edir.", true},
      {"Chinese", "太好了！能在应用商店给我们评个分吗？这对我们帮助很大。", false},
      {"one long word", "Qiymətləndirməyinizüçünçoxsağolun", false},
  };
  constexpr int WIDTH = 220;
  TextLayout layout;
  // A second layout for the trial lines, because the lines and runs of the first are still being
  // read while they are built.
  TextLayout longer;
  for (const WrapCase& wrap : cases) {
    SCOPED_TRACE(wrap.name);
    layout.Build(wrap.text, {28, false, WIDTH, 1}, Engine::FontChain::Shared());
    EXPECT_GT(layout.lines().size(), 1u);
    EXPECT_EQ(layout.missingGlyphs(), 0);
    std::vector<char32_t> kept;
    for (const Engine::TextLine& line : layout.lines()) {
      EXPECT_LE(line.width, WIDTH);
      ASSERT_GT(line.runCount, 0u);
      const Engine::TextRun& first = layout.runs()[line.firstRun];
      // Four bytes are the longest UTF-8 character. Only the first decoded one is looked at, so it
      // does not matter if the slice cuts the next in half.
      const std::vector<char32_t> start = CodePoints(std::string_view(wrap.text).substr(first.begin, 4));
      EXPECT_NE(start.front(), U' ');
      EXPECT_EQ(std::u32string_view(U"，。！？").find(start.front()), std::u32string_view::npos);
      for (std::size_t i = 0; i < line.runCount; ++i) {
        const Engine::TextRun& run = layout.runs()[line.firstRun + i];
        // A run holds byte offsets into the source text, not character counts. Spaces are dropped
        // on both sides of the later comparison because a line break may swallow one.
        for (const char32_t c : CodePoints(std::string_view(wrap.text).substr(run.begin, run.end - run.begin)))
          if (c != U' ') kept.push_back(c);
      }
    }
    // Each line is as long as it can be: with the next line's first piece it would not fit.
    for (std::size_t i = 0; i + 1 < layout.lines().size(); ++i) {
      const std::size_t begin = layout.runs()[layout.lines()[i].firstRun].begin;
      std::size_t next = layout.runs()[layout.lines()[i + 1].firstRun].begin;
      next = NextPieceEnd(wrap.text, next, wrap.spaced);
      // Width 0 means no wrapping, so this measures the line and the next piece as one row, with
      // the space between them included.
      longer.Build(std::string_view(wrap.text).substr(begin, next - begin), {28, false, 0, 1},
                   Engine::FontChain::Shared());
      EXPECT_GT(longer.width(), WIDTH) << "line " << i;
    }
    std::vector<char32_t> expected;
    for (const char32_t c : CodePoints(wrap.text))
      if (c != U' ') expected.push_back(c);
    // Equal sequences prove that no character was dropped, doubled or moved between lines.
    EXPECT_EQ(kept, expected);
  }
}

// The lines of a layout as the strings they draw, without their trailing spaces.
std::vector<std::string> LinesOf(const TextLayout& layout, std::string_view text) {
  std::vector<std::string> lines;
  for (const Engine::TextLine& line : layout.lines()) {
    // A line can hold several runs, which are joined in order; a line without runs gives an empty
    // string.
    std::string drawn;
    for (std::size_t i = 0; i < line.runCount; ++i) {
      const Engine::TextRun& run = layout.runs()[line.firstRun + i];
      drawn += text.substr(run.begin, run.end - run.begin);
    }
    lines.push_back(drawn);
  }
  return lines;
}

TEST(TextLayout, BreaksByTheRulesOfEachScript) {
  struct Case {
    const char* name;
    std::string text;
    std::string widest;  // the wrap width is this string's width on one line
    std::vector<std::string> lines;
  };
  // The rules work together. In "请稍后再试。" five characters fit, but the full stop may not start a
  // line and takes 试 with it; that pair counts as a lone last character, so 再 moves down as well.
  // In "点击「开始」" the same steps bring down 开始」, and the opening bracket follows because it may not
  // end a line.
  const std::vector<Case> cases{
      {"Latin words", "Try again later", "Try again", {"Try again", "later"}},
      {"after a hyphen", "a well-known game", "a well-", {"a well-", "known", "game"}},
      {"a word too long for a line", "abcabcabcab", "abcabc", {"abcabc", "abcab"}},
      {"a lone last character takes one more with it", "按顺序点击方块", "按顺序点击方", {"按顺序点击", "方块"}},
      {"closing punctuation stays with its character", "请稍后再试。", "请稍后再试", {"请稍后", "再试。"}},
      {"opening punctuation stays with its character", "点击「开始」", "点击「开始", {"点击", "「开始」"}},
      {"a Latin word among Chinese is kept whole", "打开Tolvu游戏", "打开Tol", {"打开", "Tolvu", "游戏"}},
      {"no lone character when the line before cannot spare one", "方块", "方", {"方", "块"}},
  };
  Engine::FontChain& fonts = Engine::FontChain::Shared();
  TextLayout layout;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The limit is measured with the same font and size instead of being written as pixels, so the
    // expected breaks do not hang on exact glyph widths.
    layout.Build(c.widest, {28, false, 0, 1}, fonts);
    const int width = layout.width();
    layout.Build(c.text, {28, false, width, 1}, fonts);
    EXPECT_EQ(LinesOf(layout, c.text), c.lines);
    for (const Engine::TextLine& line : layout.lines()) EXPECT_LE(line.width, width);
  }
}

TEST(TextLayout, AMegabyteOfTextLaysOutWholeWithinTheWidth) {
  // Words, Chinese sentences and one very long word, repeated to a megabyte, in paragraphs.
  const std::string piece =
      "Remember where the numbers were, then tap the squares from the smallest up. "
      "记住数字的位置，然后按从小到大的顺序点击方块。Qiymətləndirməyinizüçünçoxsağolunbizimlə ";
  std::string text;
  while (text.size() < (1u << 20)) text += text.size() % 20000 < piece.size() ? piece + "\n" : piece;
  constexpr int WIDTH = 300;
  TextLayout layout;
  layout.Build(text, {20, false, WIDTH, 1}, Engine::FontChain::Shared());
  // Counts bytes, not characters, on both sides; a multi-byte character simply adds all its bytes.
  // Line feeds start lines and are in no run, so the expected count leaves them out.
  std::size_t drawn = 0;
  for (const Engine::TextLine& line : layout.lines()) {
    EXPECT_LE(line.width, WIDTH);
    for (std::size_t i = 0; i < line.runCount; ++i) {
      const Engine::TextRun& run = layout.runs()[line.firstRun + i];
      for (const char c : std::string_view(text).substr(run.begin, run.end - run.begin)) drawn += c != ' ';
    }
  }
  EXPECT_EQ(drawn, static_cast<std::size_t>(
                       std::count_if(text.begin(), text.end(), [](char c) { return c != ' ' && c != '\n'; })));
  // For a megabyte this asks for more than 5242 lines, so a layout that gives up early cannot
  // pass.
  EXPECT_GT(layout.lines().size(), text.size() / 200);
}

TEST(TextLayout, LineFeedsStartLinesAndBlankLinesKeepTheirHeight) {
  TextLayout layout;
  layout.Build("one\n\nthree", {20, false, 0, 1}, Engine::FontChain::Shared());
  ASSERT_EQ(layout.lines().size(), 3u);
  EXPECT_EQ(layout.lines()[1].width, 0);
  // The blank line has no width but still takes a full line advance.
  EXPECT_EQ(layout.height(), 3 * layout.lineAdvance());
  layout.Build("one\n\nthree", {20, false, 0, 1.5f}, Engine::FontChain::Shared());
  // At size 20 and spacing 1.5 an advance must be more than 30, so two of them exceed 60.
  EXPECT_GT(layout.lineAdvance() * 2, 3 * 20);
}

// A canvas with one text rectangle, drawn in software.
class TextScene : public testing::Test {
 protected:
  TextScene() {
    Engine::Scene& scene = app.scene();
    scene.BeginBuild();
    Engine::Camera* camera = BuildCamera(scene);
    camera->backgroundColor = Engine::Color::Black();
    Engine::RectTransform* root = BuildCanvas(scene, camera);
    Engine::GameObject* label = scene.CreateUIObject("Label", root);
    label->rectTransform()->Place({0.5f, 0.5f}, {RECT_WIDTH, RECT_HEIGHT});
    text = label->AddComponent<Engine::Text>();
    text->fontSize = 48;
    scene.EndBuild();
    app.RunFrame();
  }

  // Counts and horizontal bounds of the bright pixels. With nothing drawn, left stays huge and
  // right stays -1.
  struct Ink {
    int pixels = 0;
    int outside = 0;
    int left = 1 << 30;
    int right = -1;
  };

  // Where the picture is not background; the rectangle, in pixels, is half the canvas units.
  Ink Draw() {
    // Renders the scene as it is now without running a frame, so a test can change the text and
    // draw again at once.
    canvas.Render(app.scene());
    Ink ink;
    // For 800 by 500 units the rectangle is 400 by 250 pixels, centred: x from 70 to 470 and y
    // from 355 to 605.
    const int x0 = (540 - RECT_WIDTH / 2) / 2, x1 = x0 + RECT_WIDTH / 2;
    const int y0 = (960 - RECT_HEIGHT / 2) / 2, y1 = y0 + RECT_HEIGHT / 2;
    for (int y = 0; y < canvas.height(); ++y) {
      for (int x = 0; x < canvas.width(); ++x) {
        // The background is black, so the first colour channel tells text from background; edge
        // pixels fainter than half do not count.
        if (canvas.PixelAt(x, y)[0] < 128) continue;
        ++ink.pixels;
        // One pixel of slack on each side for smoothed edges: columns 69 to 470 still count as
        // inside.
        if (x < x0 - 1 || x > x1 || y < y0 - 1 || y > y1) ++ink.outside;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
      }
    }
    return ink;
  }

  static constexpr int RECT_WIDTH = 800;
  static constexpr int RECT_HEIGHT = 500;
  // Declared before the application, which is built on it; members are created in this order and
  // destroyed in reverse.
  Engine::HeadlessBackend backend{{{540, 960}, {}, 1.0 / 60}};
  Engine::Application app{backend};
  Engine::Text* text = nullptr;
  Engine::SoftwareCanvas canvas{540, 960};
};

TEST_F(TextScene, EachLanguageDrawsItsLongestStringInsideItsRectangle) {
  for (const StringTable& table : StringTables()) {
    SCOPED_TRACE(table.locale);
    // Longest in bytes, so letters that take several bytes weigh more than plain ones.
    std::string longest;
    for (const auto& [key, value] : table.strings)
      if (value.size() > longest.size()) longest = value;
    text->text = longest;
    const Ink ink = Draw();
    EXPECT_GT(ink.pixels, 2000);
    EXPECT_EQ(ink.outside, 0);
    // The same text at the size it has in the picture: font size 48 and width 800 in canvas units
    // are 24 and 400 pixels.
    const Engine::TextCache::Rendered& block =
        canvas.renderer().texts().Get(longest, {24, false, 400, Engine::TextCache::Align::Center, 1});
    EXPECT_EQ(block.missingGlyphs, 0);
    EXPECT_NE(block.texture, nullptr);
  }
}

TEST_F(TextScene, BestFitTakesTheLargestSizeOfItsStepsThatFits) {
  struct FitCase {
    const char* text;
    int width, height;
  };
  const std::vector<FitCase> cases{
      {"Level 12", 400, 200},  // fits at the size asked for
      {"Could you rate us on the store? It helps us a lot.", 300, 120},
      {"Qiymətləndirməyinizüçünçoxsağolun", 400, 40},  // one line: a word is not broken to fit
      {"能在应用商店给我们评个分吗？这对我们帮助很大。", 200, 90},
      {"Far too long for so small a box, whatever its size", 20, 10},  // down to the smallest
  };
  constexpr int ASKED = 60, SMALLEST = 12;
  Engine::TextCache& texts = canvas.renderer().texts();
  const auto fits = [&](const FitCase& fit, int size) {
    const Engine::TextCache::Rendered& block =
        texts.Get(fit.text, {size, false, fit.width, Engine::TextCache::Align::Center, 1});
    return block.width <= fit.width && block.height <= fit.height;
  };
  for (const FitCase& fit : cases) {
    SCOPED_TRACE(fit.text);
    const int chosen = texts.FitSize(fit.text, {ASKED, false, fit.width, Engine::TextCache::Align::Center, 1},
                                     fit.width, fit.height, SMALLEST);
    // The sizes tried: the one asked for, shrinking by a sixteenth down to the smallest.
    std::vector<int> steps;
    // Integer division gives 60, 56, 52, 48, 45 and so on down to 13, where the loop ends at 12.
    // The maximum keeps a step from falling below the smallest size.
    for (int size = ASKED; size > SMALLEST; size = std::max(SMALLEST, size * 15 / 16)) steps.push_back(size);
    steps.push_back(SMALLEST);
    const auto at = std::find(steps.begin(), steps.end(), chosen);
    ASSERT_NE(at, steps.end()) << chosen;
    // The smallest size is the answer even when it does not fit, so only larger ones must prove
    // that they do.
    if (chosen != SMALLEST) {
      EXPECT_TRUE(fits(fit, chosen)) << chosen;
    }
    // The step just above the chosen one must be too big; otherwise the search stopped too low.
    if (at != steps.begin()) {
      EXPECT_FALSE(fits(fit, *(at - 1))) << *(at - 1);
    }
  }
  EXPECT_EQ(texts.FitSize("Level 12", {ASKED, false, 400, Engine::TextCache::Align::Center, 1}, 400, 200, SMALLEST),
            ASKED);
  EXPECT_EQ(texts.FitSize("Far too long for so small a box, whatever its size",
                          {ASKED, false, 20, Engine::TextCache::Align::Center, 1}, 20, 10, SMALLEST),
            SMALLEST);
}

TEST_F(TextScene, AlignmentPlacesTheLineAtItsSideOfTheRectangle) {
  text->text = "Level 12";
  const int rectLeft = (540 - RECT_WIDTH / 2) / 2, rectRight = rectLeft + RECT_WIDTH / 2;
  text->alignment = Engine::TextAnchor::MiddleLeft;
  const Ink left = Draw();
  text->alignment = Engine::TextAnchor::MiddleRight;
  const Ink right = Draw();
  text->alignment = Engine::TextAnchor::UpperCenter;
  const Ink centre = Draw();
  // A few pixels of tolerance, since a glyph's ink need not begin exactly where its box does.
  EXPECT_NEAR(left.left, rectLeft, 6);
  EXPECT_NEAR(right.right, rectRight, 6);
  EXPECT_NEAR((centre.left + centre.right) / 2, 270, 3);
  // The same line must have the same ink width wherever it is placed.
  EXPECT_EQ(left.right - left.left, right.right - right.left);
}

}  // namespace

TEST_F(TextScene, AnEllipsisEndsTheLongestStartThatFitsAtAWordWhereTheScriptHasThem) {
  struct CutCase {
    std::string text;
    int wrapWidth;  // 0: one line
    int width, height;
    bool cut;
    bool atAWord;
  };
  const std::string description =
      "A patience game that follows the tides: the sea deals the cards, the moon turns them over, and each harbour "
      "you clear opens a new shore.";
  const std::vector<CutCase> cases{
      {"Tide Cards", 0, 300, 60, false, false},
      {"Tide Cards: Solitaire by the Sea of Evening Stars", 0, 300, 60, true, true},
      {description, 300, 300, 90, true, true},
      {description, 300, 300, 2000, false, false},
      {"一款随潮汐起落的单人纸牌游戏：大海发牌，月亮翻牌，你每清空一个港口，就会开启一片新的海岸。", 300, 300, 90, true,
       false},
      {"Qiymətləndirməyinizüçünçoxsağolun", 0, 200, 60, true, false},  // one long word: cut inside it
      {"Far too long", 0, 2, 60, true, false},                         // not even the ellipsis fits: it alone
  };
  constexpr int SIZE = 24;
  Engine::SceneRenderer& renderer = canvas.renderer();
  Engine::TextCache& texts = renderer.texts();
  text->overflow = Engine::TextOverflow::Ellipsis;
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.text);
    text->text = c.text;
    const std::string shown = renderer.ShownText(*text, SIZE, c.wrapWidth, c.width, c.height);
    if (!c.cut) {
      EXPECT_EQ(shown, c.text);
      continue;
    }
    ASSERT_TRUE(shown.ends_with("…")) << shown;
    // The ellipsis takes three bytes in UTF-8, so its length is taken from the string and not
    // counted as one.
    const std::string kept = shown.substr(0, shown.size() - std::string("…").size());
    EXPECT_TRUE(c.text.starts_with(kept)) << shown;
    EXPECT_LT(kept.size(), c.text.size());
    // In the 2-pixel box the ellipsis stands alone and is wider than the box, so the size checks
    // would fail there by design.
    if (c.width > 10) {
      const Engine::TextCache::Rendered& block =
          texts.Get(shown, {SIZE, false, c.wrapWidth, Engine::TextCache::Align::Center, 1});
      EXPECT_LE(block.height, c.height);
      // Only a single line can be too wide here; a wrapped text is held to its wrap width, so its
      // height is what counts.
      if (c.wrapWidth == 0) {
        EXPECT_LE(block.width, c.width);
      }
    }
    if (c.atAWord) {
      // The first byte left out must be a space: the kept part ends right after a whole word and
      // carries no trailing space into the ellipsis.
      EXPECT_EQ(c.text[kept.size()], ' ') << "the last word is left out whole: " << shown;
    }
  }
  text->text = description;
  text->overflow = Engine::TextOverflow::Overflow;
  EXPECT_EQ(renderer.ShownText(*text, SIZE, 300, 300, 30), description) << "only a text asked to is cut";
}

TEST_F(TextScene, ATextCutWithAnEllipsisDrawsInsideItsRectangle) {
  std::string story;
  while (story.size() < 600) story += "The sea deals the cards and the moon turns them over. ";
  text->text = story;
  text->overflow = Engine::TextOverflow::Ellipsis;
  const Ink cut = Draw();
  EXPECT_GT(cut.pixels, 2000);
  EXPECT_EQ(cut.outside, 0);
  // The Chinese start puts two scripts in one line, and with wrapping off the cut must come from
  // the width alone. The overflow mode set above still applies.
  text->text = "潮汐" + story;
  text->wrap = false;
  const Ink line = Draw();
  EXPECT_GT(line.pixels, 500) << "even a line too long for the renderer to lay out is drawn, cut";
  EXPECT_EQ(line.outside, 0) << "one line, cut at the rectangle's width";
}
