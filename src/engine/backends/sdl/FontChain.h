#pragma once

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine {

// The faces text is drawn with, found through fontconfig: a Latin sans-serif first, a Chinese face
// second, then whatever face fontconfig offers for a character neither of them has. SDL_ttf has no
// fallback of its own, so the text layout asks FaceFor for each character and draws runs of one
// face each. fontconfig always answers with some font, so every match is checked for the
// characters it was wanted for before it joins the chain.
class FontChain {
 public:
  static constexpr int MAX_FACES = 8;
  static constexpr int MIN_PIXEL_SIZE = 4;
  static constexpr int MAX_PIXEL_SIZE = 400;

  // The process's chain, looked up at first use.
  static FontChain& Shared();

  FontChain();
  ~FontChain();
  FontChain(const FontChain&) = delete;
  FontChain& operator=(const FontChain&) = delete;

  // The first face that has a glyph for the code point, or -1 when no face fontconfig knows has one.
  int FaceFor(char32_t codePoint);
  // The face opened at a size in pixels; bold comes from the face's bold file, or is made by SDL_ttf
  // when the face has none. Null when the face cannot be opened.
  TTF_Font* Font(int face, int pixelSize, bool bold);

  int faceCount() const { return static_cast<int>(_faces.size()); }
  const std::string& faceFamily(int face) const { return _faces.at(static_cast<std::size_t>(face)).family; }
  bool hasLatin() const { return _hasLatin; }
  bool hasChinese() const { return _hasChinese; }

 private:
  struct FaceFile {
    std::string path;
    int index = 0;
  };
  struct Face {
    std::string family;
    FaceFile regular;
    FaceFile bold;
    bool syntheticBold = true;
    TTF_Font* probe = nullptr;  // opened once, to ask which characters the face has
  };

  bool AddFace(const std::vector<const char*>& families, const char* language, const std::vector<char32_t>& required);
  bool AddFaceFor(char32_t codePoint);
  bool HasFile(const std::string& path, int index) const;

  FcConfig* _config = nullptr;
  bool _ttfStarted = false;
  bool _hasLatin = false;
  bool _hasChinese = false;
  std::vector<Face> _faces;
  std::map<std::tuple<int, int, bool>, TTF_Font*> _fonts;
  std::array<signed char, 128> _asciiFace{};
  std::unordered_map<char32_t, int> _faceOf;
  std::unordered_set<char32_t> _searched;  // code points fontconfig was already asked about
};

}  // namespace Engine
