#pragma once

#include <fontconfig/fontconfig.h>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/backends/sdl/GlyphFont.h"

namespace Engine {

// The faces text is drawn with: a Latin sans-serif first, a Chinese face second, then whatever face
// fontconfig offers for a character neither of them has. The first two are the files of the Debian
// font packages the game asks for, opened where those packages put them; fontconfig, which reads
// its configuration and caches of every font on the machine, is asked only when one of them is
// missing, and for other characters. The text layout asks FaceFor for each character and draws
// runs of one face each. fontconfig always answers with some font, so every face, known or found,
// is checked for the characters it was wanted for before it joins the chain.
class FontChain {
 public:
  static constexpr int MAX_FACES = 8;
  static constexpr int MIN_PIXEL_SIZE = 4;
  static constexpr int MAX_PIXEL_SIZE = 400;

  // Where the Debian font packages put their files.
  static constexpr const char* KNOWN_FONT_FOLDER = "/usr/share/fonts/truetype";

  // The process's chain. The first call starts opening its faces on a worker thread, so that a
  // window can be made meanwhile; the first question asked of the chain waits for the worker.
  static FontChain& Shared();

  // A chain looked up at once, its known faces in `knownFolder`.
  explicit FontChain(std::filesystem::path knownFolder = KNOWN_FONT_FOLDER);
  ~FontChain();
  FontChain(const FontChain&) = delete;
  FontChain& operator=(const FontChain&) = delete;

  // The first face that has a glyph for the code point, or -1 when no face fontconfig knows has one.
  int FaceFor(char32_t codePoint);
  // The face opened at a size in pixels; bold comes from the face's bold file, or is made by
  // FreeType when the face has none. Null when the face cannot be opened.
  GlyphFont* Font(int face, int pixelSize, bool bold);

  int faceCount() const { return Ready(), static_cast<int>(_faces.size()); }
  const std::string& faceFamily(int face) const { return Ready(), _faces.at(static_cast<std::size_t>(face)).family; }
  bool hasLatin() const { return Ready(), _hasLatin; }
  bool hasChinese() const { return Ready(), _hasChinese; }

  // Starts reading fontconfig's configuration on a thread of its own, so that the first character
  // that neither known face has does not wait for it. Meant for once the first frame is shown.
  void PrepareOthers();

 private:
  struct Background {};
  explicit FontChain(Background);
  void Load();
  // Waits for the worker, if there is one, and logs what it found wrong.
  void Ready() const;

  struct FaceFile {
    std::string path;
    int index = 0;
  };
  struct Face {
    std::string family;
    FaceFile regular;
    FaceFile bold;
    bool syntheticBold = true;
    std::unique_ptr<GlyphFont> probe;  // opened once, to ask which characters the face has
  };

  // A font of the face `index` of a file at a size. The file is mapped into memory once: FreeType
  // then reads each glyph from the mapping, where through the file it would seek and read for
  // every one. Each face is opened once, and its sizes share it.
  std::unique_ptr<GlyphFont> Open(const std::string& path, int index, int pixelSize, bool syntheticBold, int& error);
  FT_Face OpenFace(const std::string& path, int index, int& error);

  // fontconfig's configuration, read at the first call or by PrepareOthers' thread; null when
  // fontconfig does not start.
  FcConfig* Config();
  bool AddKnownFace(const std::string& family, const std::string& regular, const std::string& bold,
                    const std::vector<char32_t>& required);
  bool AddFace(const std::vector<const char*>& families, const char* language, const std::vector<char32_t>& required);
  bool AddFaceFor(char32_t codePoint);
  bool HasFile(const std::string& path, int index) const;

  std::filesystem::path _knownFolder;
  FcConfig* _config = nullptr;
  bool _configAsked = false;
  std::thread _configLoader;
  FT_Library _library = nullptr;
  bool _hasLatin = false;
  bool _hasChinese = false;
  std::vector<Face> _faces;
  std::map<std::tuple<int, int, bool>, std::unique_ptr<GlyphFont>> _fonts;
  struct MappedFile {
    void* data = nullptr;
    std::size_t size = 0;
  };
  std::map<std::string, MappedFile> _files;  // no data: the file is read through stdio
  struct OpenedFace {
    FT_Face face = nullptr;  // null when FreeType cannot read it
    int error = 0;
  };
  std::map<std::pair<std::string, int>, OpenedFace> _openFaces;
  std::array<signed char, 128> _asciiFace{};
  std::unordered_map<char32_t, int> _faceOf;
  std::unordered_set<char32_t> _searched;  // code points fontconfig was already asked about
  // Lines for the log, kept by the worker until the main thread can write them.
  mutable std::vector<std::pair<bool, std::string>> _problems;  // true: an error, false: a warning
  mutable std::thread _loader;
};

}  // namespace Engine
