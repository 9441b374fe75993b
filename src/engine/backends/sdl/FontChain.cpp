/*
 * Builds an ordered list of font faces and answers which of them has a character and which opened
 * font draws it. Load fills the list, on a worker for the shared chain, and the public functions
 * pass through Ready, which joins that worker before they touch its results. FaceFor searches the
 * faces in order, may append one from fontconfig, and remembers the answer; Font then opens that
 * face at a size. Both go through OpenFace, which shares one mapping for each file and one
 * FreeType face for each index. There is no lock, so the public functions belong on one thread.
 */
#include "engine/backends/sdl/FontChain.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <optional>

#include "engine/Log.h"

namespace Engine {

namespace {

// Differs from -1, which is a finished answer: no face has the character.
constexpr signed char UNKNOWN_FACE = -2;
// Any size will do to ask a face which characters it has.
constexpr int PROBE_PIXEL_SIZE = 16;

// Letters of the Latin languages the game speaks, Turkish and Azerbaijani ones included.
const std::vector<char32_t> LATIN_LETTERS{U'A', U'z', U'0', U'é', U'ç', U'à', U'ğ', U'İ', U'ı', U'ş', U'ə', U'ö', U'ü'};
const std::vector<char32_t> CHINESE_LETTERS{U'中', U'文', U'，', U'。'};

// Owns copies of its strings, because those fontconfig hands out live only as long as the matched
// pattern.
struct FontMatch {
  std::string path;
  int index = 0;
  std::string family;
  int weight = FC_WEIGHT_REGULAR;
};

const FcChar8* FcText(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

// Asks fontconfig for its nearest font and then checks the answer, since a nearest font may lack
// what was asked. Null family or language leaves that wish out. The result is empty unless the
// font is scalable, names its file and has every required character.
std::optional<FontMatch> Match(FcConfig* config, const char* family, const char* language, bool bold,
                               const std::vector<char32_t>& required) {
  FcPattern* pattern = FcPatternCreate();
  if (family) FcPatternAddString(pattern, FC_FAMILY, FcText(family));
  if (language) {
    FcLangSet* languages = FcLangSetCreate();
    FcLangSetAdd(languages, FcText(language));
    FcPatternAddLangSet(pattern, FC_LANG, languages);
    // The pattern keeps its own hold on the set, so the local one is released here, as is the
    // character set below.
    FcLangSetDestroy(languages);
  }
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  if (!required.empty()) {
    FcCharSet* wanted = FcCharSetCreate();
    for (const char32_t codePoint : required) FcCharSetAddChar(wanted, codePoint);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcCharSetDestroy(wanted);
  }
  // fontconfig expects both substitutions before a match: the first applies the configuration's
  // rules, such as aliases for sans-serif, the second fills in what is still unset.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!found) return std::nullopt;

  std::optional<FontMatch> match;
  FcChar8* file = nullptr;
  FcCharSet* charset = nullptr;
  FcBool scalable = FcFalse;
  if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetCharSet(found, FC_CHARSET, 0, &charset) == FcResultMatch &&
      FcPatternGetBool(found, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable &&
      std::all_of(required.begin(), required.end(), [&](char32_t c) { return FcCharSetHasChar(charset, c); })) {
    match.emplace();
    match->path = reinterpret_cast<const char*>(file);
    // When the pattern has no index or weight, the defaults of FontMatch stay.
    FcPatternGetInteger(found, FC_INDEX, 0, &match->index);
    FcPatternGetInteger(found, FC_WEIGHT, 0, &match->weight);
    FcChar8* name = nullptr;
    if (FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch)
      match->family = reinterpret_cast<const char*>(name);
  }
  FcPatternDestroy(found);
  return match;
}

}  // namespace

FontChain& FontChain::Shared() {
  static FontChain chain{Background{}};
  return chain;
}

// No worker exists here, so Ready only writes the problems Load collected.
FontChain::FontChain(std::filesystem::path knownFolder) : _knownFolder(std::move(knownFolder)) {
  Load();
  Ready();
}

// The thread starts in the body, when all members it writes to are already constructed.
FontChain::FontChain(Background) : _knownFolder(KNOWN_FONT_FOLDER) {
  _loader = std::thread([this] { Load(); });
}

// Joining also makes everything the worker wrote visible to the caller. Later calls find no thread
// and no lines, so they cost little. Nothing that Load calls may call this, or the worker would
// wait for itself.
void FontChain::Ready() const {
  if (_loader.joinable()) _loader.join();
  for (const auto& [error, text] : _problems) error ? Log::Error(text) : Log::Warning(text);
  _problems.clear();
}

void FontChain::Load() {
  // Comes before the early returns: the array starts as zeros, which would read as face 0 for each
  // ASCII character.
  _asciiFace.fill(UNKNOWN_FACE);
  if (const FT_Error error = FT_Init_FreeType(&_library); error != 0) {
    _library = nullptr;
    _problems.emplace_back(true,
                           "Text: FreeType does not start (error " + std::to_string(error) + "); no text is drawn");
    return;
  }
  // The packages' own files first (fonts-dejavu-core, fonts-wqy-microhei); fontconfig's matching
  // of every font on the machine only for what they do not give.
  _hasLatin = AddKnownFace("DejaVu Sans", "dejavu/DejaVuSans.ttf", "dejavu/DejaVuSans-Bold.ttf", LATIN_LETTERS);
  // The empty bold name leaves this face with a bold made by FreeType.
  _hasChinese = AddKnownFace("WenQuanYi Micro Hei", "wqy/wqy-microhei.ttc", "", CHINESE_LETTERS);
  // With both faces found, fontconfig's configuration is not read at all during loading.
  if (_hasLatin && _hasChinese) return;
  if (!Config()) {
    _problems.emplace_back(true,
                           "Text: fontconfig does not start; no text is drawn (install the Debian package fontconfig)");
    return;
  }
  if (!_hasLatin) _hasLatin = AddFace({"DejaVu Sans", "Noto Sans", "sans-serif"}, nullptr, LATIN_LETTERS);
  if (!_hasLatin)
    _problems.emplace_back(
        true, "Text: no Latin sans-serif font found through fontconfig; install the Debian package fonts-dejavu-core");
  // The null at the end of the list is the last resort: a request by language alone, with no
  // family.
  if (!_hasChinese)
    _hasChinese =
        AddFace({"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans SC", nullptr}, "zh-cn", CHINESE_LETTERS);
  if (!_hasChinese)
    _problems.emplace_back(false,
                           "Text: no Chinese font found through fontconfig, so Chinese text stays empty; install the "
                           "Debian package fonts-wqy-microhei");
}

FontChain::~FontChain() {
  Ready();
  // _config may still be written by this thread until it is joined, and a std::thread destroyed
  // while joinable ends the process.
  if (_configLoader.joinable()) _configLoader.join();
  // The fonts' sizes belong to the faces, which read from the mappings and belong to the library.
  _fonts.clear();
  _faces.clear();
  // Faces opened from memory read the mapping for as long as they live, so they are closed before
  // the files are unmapped.
  for (auto& [file, opened] : _openFaces)
    if (opened.face) FT_Done_Face(opened.face);
  for (auto& [path, file] : _files)
    if (file.data) munmap(file.data, file.size);
  if (_config) FcConfigDestroy(_config);
  if (_library) FT_Done_FreeType(_library);
}

// On failure the result is null and `error` holds the FreeType code, from opening the face or from
// setting its size.
std::unique_ptr<GlyphFont> FontChain::Open(const std::string& path, int index, int pixelSize, bool syntheticBold,
                                           int& error) {
  const FT_Face face = OpenFace(path, index, error);
  return face ? GlyphFont::Open(face, pixelSize, syntheticBold, error) : nullptr;
}

// Failures are remembered as well: a second request for the same path and index returns the stored
// null and error without touching the disk.
FT_Face FontChain::OpenFace(const std::string& path, int index, int& error) {
  auto [opened, first] = _openFaces.try_emplace({path, index});
  if (!first) {
    error = opened->second.error;
    return opened->second.face;
  }
  // Keyed by path alone, so several faces of one collection file share a single mapping.
  auto [found, added] = _files.try_emplace(path);
  MappedFile& file = found->second;
  if (added) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    // mmap refuses a length of zero, and the upper limit keeps the size within FreeType's signed
    // length type.
    if (descriptor >= 0 && fstat(descriptor, &status) == 0 && status.st_size > 0 && status.st_size <= INT_MAX) {
      void* data = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
      if (data != MAP_FAILED) file = {data, static_cast<std::size_t>(status.st_size)};
    }
    // The mapping stays valid after its descriptor is closed.
    if (descriptor >= 0) ::close(descriptor);
  }
  FT_Face face = nullptr;
  // A file that could not be mapped is handed to FreeType by path, which also yields the error
  // code when it cannot be opened.
  error = file.data ? FT_New_Memory_Face(_library, static_cast<const FT_Byte*>(file.data),
                                         static_cast<FT_Long>(file.size), index, &face)
                    : FT_New_Face(_library, path.c_str(), index, &face);
  if (error) face = nullptr;
  opened->second = {face, error};
  return face;
}

FcConfig* FontChain::Config() {
  if (_configLoader.joinable()) _configLoader.join();
  // The flag, not the pointer, tells whether loading was tried, so a fontconfig that failed to
  // start is not started again for every unknown character.
  if (!_configAsked) {
    _configAsked = true;
    _config = FcInitLoadConfigAndFonts();
  }
  return _config;
}

void FontChain::PrepareOthers() {
  // Load may itself call Config on the worker, so it has to be finished before the flag is read
  // here.
  Ready();
  if (_configAsked) return;
  // Set on the calling thread before the new one starts. A Config call in the meantime then joins
  // that thread instead of loading a second time.
  _configAsked = true;
  _configLoader = std::thread([this] { _config = FcInitLoadConfigAndFonts(); });
}

// Adds the face only if its regular file exists, opens and has all required letters; otherwise the
// chain is unchanged and the caller can turn to fontconfig.
bool FontChain::AddKnownFace(const std::string& family, const std::string& regular, const std::string& bold,
                             const std::vector<char32_t>& required) {
  if (_faces.size() >= MAX_FACES) return false;
  const std::string path = (_knownFolder / regular).string();
  std::error_code missing;
  // The overload with an error code reports an unreadable folder as false instead of throwing.
  if (!std::filesystem::is_regular_file(path, missing)) return false;
  int error = 0;
  std::unique_ptr<GlyphFont> probe = Open(path, 0, PROBE_PIXEL_SIZE, false, error);
  if (!probe || !std::all_of(required.begin(), required.end(), [&](char32_t c) { return probe->Has(c); })) return false;
  // Bold starts as the regular file with synthetic bold, and is replaced below if a real bold file
  // is there.
  Face face{family, {path, 0}, {path, 0}, true, std::move(probe)};
  // Without its bold file, FreeType makes the bold.
  if (const std::string boldPath = (_knownFolder / bold).string();
      !bold.empty() && std::filesystem::is_regular_file(boldPath, missing)) {
    face.bold = {boldPath, 0};
    face.syntheticBold = false;
  }
  _faces.push_back(std::move(face));
  return true;
}

// Compares path and index together, since two faces of one collection have the same path.
bool FontChain::HasFile(const std::string& path, int index) const {
  return std::any_of(_faces.begin(), _faces.end(),
                     [&](const Face& face) { return face.regular.path == path && face.regular.index == index; });
}

// Takes the first family in the list that leads to a usable face not yet in the chain, and adds at
// most one.
bool FontChain::AddFace(const std::vector<const char*>& families, const char* language,
                        const std::vector<char32_t>& required) {
  if (!Config() || _faces.size() >= MAX_FACES) return false;
  for (const char* family : families) {
    const std::optional<FontMatch> regular = Match(_config, family, language, false, required);
    // For a family that is not installed, fontconfig answers with another font, possibly one the
    // chain already has; the next name is tried then.
    if (!regular || HasFile(regular->path, regular->index)) continue;
    int error = 0;
    std::unique_ptr<GlyphFont> probe = Open(regular->path, regular->index, PROBE_PIXEL_SIZE, false, error);
    if (!probe) continue;
    Face face{
        regular->family, {regular->path, regular->index}, {regular->path, regular->index}, true, std::move(probe)};
    // A family without a bold file gets a bold made by FreeType rather than another family's bold.
    const std::optional<FontMatch> bold = Match(_config, regular->family.c_str(), language, true, required);
    // The same nearest-match habit can return another family, a lighter weight or the regular file
    // itself for a bold request, and each of these is turned down.
    if (bold && bold->family == regular->family && bold->weight >= FC_WEIGHT_BOLD && bold->path != regular->path) {
      face.bold = {bold->path, bold->index};
      face.syntheticBold = false;
    }
    _faces.push_back(std::move(face));
    return true;
  }
  return false;
}

bool FontChain::AddFaceFor(char32_t codePoint) {
  // The order matters: a full chain returns before the character is marked as searched, and the
  // mark stops a repeated search before Config, which may have to wait or load.
  if (_faces.size() >= MAX_FACES || !_searched.insert(codePoint).second || !Config()) return false;
  const std::optional<FontMatch> match = Match(_config, nullptr, nullptr, false, {codePoint});
  if (!match || HasFile(match->path, match->index)) return false;
  int error = 0;
  std::unique_ptr<GlyphFont> probe = Open(match->path, match->index, PROBE_PIXEL_SIZE, false, error);
  // The opened font has the last word, as FaceFor will ask this same probe about other characters.
  if (!probe || !probe->Has(codePoint)) return false;
  _faces.push_back({match->family, {match->path, match->index}, {match->path, match->index}, true, std::move(probe)});
  return true;
}

// Answers come from the array for code points below 128 and from the map for the rest: 'A' (65)
// uses the array, 'é' (233) the map. A result of -1 is stored too, so a missing character is
// searched for once.
int FontChain::FaceFor(char32_t codePoint) {
  Ready();
  if (codePoint < _asciiFace.size() && _asciiFace[codePoint] != UNKNOWN_FACE) return _asciiFace[codePoint];
  if (codePoint >= _asciiFace.size())
    if (auto known = _faceOf.find(codePoint); known != _faceOf.end()) return known->second;

  int face = -1;
  for (std::size_t i = 0; i < _faces.size() && face < 0; ++i)
    if (_faces[i].probe && _faces[i].probe->Has(codePoint)) face = static_cast<int>(i);
  // A new face is appended, so its index is the last one and the indexes already remembered keep
  // their meaning.
  if (face < 0 && AddFaceFor(codePoint)) face = static_cast<int>(_faces.size()) - 1;

  if (codePoint < _asciiFace.size()) {
    _asciiFace[codePoint] = static_cast<signed char>(face);
  } else {
    _faceOf.emplace(codePoint, face);
  }
  return face;
}

GlyphFont* FontChain::Font(int face, int pixelSize, bool bold) {
  Ready();
  if (face < 0 || face >= faceCount()) return nullptr;
  // Clamped before the key is made, so sizes 2 and 4 share one font, the one at 4.
  pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
  const auto key = std::make_tuple(face, pixelSize, bold);
  if (auto open = _fonts.find(key); open != _fonts.end()) return open->second.get();

  const Face& chosen = _faces[static_cast<std::size_t>(face)];
  const FaceFile& file = bold ? chosen.bold : chosen.regular;
  int error = 0;
  std::unique_ptr<GlyphFont> font = Open(file.path, file.index, pixelSize, bold && chosen.syntheticBold, error);
  if (!font) Log::Error("Text: cannot open the font {} (FreeType error {})", file.path, error);
  // A null font is stored as well, so a failure is logged once for each face, size and weight. The
  // chain owns the font, and the returned pointer lasts until the chain is destroyed.
  return _fonts.emplace(key, std::move(font)).first->second.get();
}

}  // namespace Engine
