#include "engine/backends/sdl/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/BackgroundWork.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/backends/sdl/Resample.h"

namespace Engine {

namespace {

// Threads that make copies ahead: a copy with its picture's decoding takes a millisecond or two, and
// a first frame has a score of them.
constexpr unsigned MAX_MAKERS = 12;

}  // namespace

std::size_t TextureCache::ExactKeyHash::operator()(const ExactKey& key) const {
  std::size_t hash = std::hash<const void*>{}(key.texture) ^ (static_cast<std::size_t>(key.width) << 20) ^
                     (static_cast<std::size_t>(key.height) << 8) ^ (static_cast<std::size_t>(key.tint) * 0x9E3779B1u);
  // Adding one turns the -1 of an unsliced key into 0 and keeps it apart from a real inset of 0.
  for (const int side : key.slices) hash = hash * 31 + static_cast<std::size_t>(side + 1);
  return hash;
}

TextureCache::TextureCache(SDL_Renderer* renderer) : _renderer(renderer) {}

// The renderer must still exist here: SDL_DestroyRenderer frees its textures itself, and these
// handles would then dangle.
TextureCache::~TextureCache() {
  for (auto& [texture, entry] : _entries)
    for (Level& level : entry.levels)
      if (level.texture) SDL_DestroyTexture(level.texture);
  for (auto& [key, exact] : _exact)
    if (exact.level.texture) SDL_DestroyTexture(exact.level.texture);
}

TextureCache::Level TextureCache::Get(const Texture& texture, float screenPixelsPerTexel) {
  Entry& entry = _entries[texture.identity()];
  if (!entry.alive) entry.alive = texture.aliveFlag();
  if (entry.failed) return {};
  int maxLevel = 0;
  while ((std::min(texture.width(), texture.height()) >> (maxLevel + 1)) >= MIN_LEVEL_SIZE) ++maxLevel;
  int level = 0;
  if (screenPixelsPerTexel > 0 && screenPixelsPerTexel < 1)
    level = std::min(maxLevel, static_cast<int>(std::floor(std::log2(1 / screenPixelsPerTexel))));
  if (entry.levels.size() <= static_cast<std::size_t>(level)) entry.levels.resize(static_cast<std::size_t>(level) + 1);
  Level& chosen = entry.levels[static_cast<std::size_t>(level)];
  chosen.lastUsed = _frame;
  if (chosen.texture) return chosen;
  const int width = std::max(1, texture.width() >> level), height = std::max(1, texture.height() >> level);
  if (!_renderer) return Note(texture, width, height, {255, 255, 255, 255}, nullptr);
  if (!_noted.empty()) {
    if (const Level made = UploadNoted(KeyOf(texture, width, height, {255, 255, 255, 255}, nullptr), texture);
        made.texture) {
      chosen = made;
      chosen.lastUsed = _frame;
      return chosen;
    }
  }
  if (level > 0 && OverBudget()) {
    // A larger copy drawn smaller this frame; the right one comes in a later frame.
    for (int larger = level - 1; larger >= 0; --larger)
      if (Level& made = entry.levels[static_cast<std::size_t>(larger)]; made.texture) {
        made.lastUsed = _frame;
        return made;
      }
    level = 0;
  }
  Level& made = entry.levels[static_cast<std::size_t>(level)];
  made = MakeTimed(texture, std::max(1, texture.width() >> level), std::max(1, texture.height() >> level));
  made.lastUsed = _frame;
  if (!made.texture) entry.failed = true;
  return made;
}

TextureCache::Level TextureCache::GetExact(const Texture& texture, int width, int height, SDL_Color tint,
                                           const Slices* slices) {
  if (width <= 0 || height <= 0 || width > MAX_EXACT_SIZE || height > MAX_EXACT_SIZE) return {};
  if (!_renderer) return Note(texture, width, height, tint, slices);
  const ExactKey key = KeyOf(texture, width, height, tint, slices);
  auto [found, added] = _exact.try_emplace(key, Exact{{}, _frame, nullptr});
  Exact& exact = found->second;
  if (added) exact.alive = texture.aliveFlag();
  const bool askedLastFrame = !added && exact.lastUsed == _frame - 1;
  exact.lastUsed = _frame;
  if (!exact.level.texture && !_noted.empty()) {
    exact.level = UploadNoted(key, texture);
    if (exact.level.texture) _exactBytes += static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  }
  if (!exact.level.texture && askedLastFrame && !OverBudget()) {
    exact.level = MakeTimed(texture, width, height, tint, slices);
    if (exact.level.texture) {
      _exactBytes += static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
      DropOtherSizes(key);
    }
  }
  return exact.level;
}

void TextureCache::DropOtherSizes(const ExactKey& made) {
  // The picture is drawn at a new size now (the board's cells of the next level, a window made
  // larger): its copies at other sizes not drawn lately are not coming back. A copy drawn in
  // this frame or the last, as where one picture shows at two sizes, stays.
  const auto idle = [&](const ExactKey& key, const Exact& exact) {
    return key.texture == made.texture && !(key == made) && exact.level.texture && exact.lastUsed < _frame - 1;
  };
  const auto drop = [&](const Exact& exact) {
    _exactBytes -= static_cast<std::size_t>(exact.level.width) * static_cast<std::size_t>(exact.level.height) * 4;
    SDL_DestroyTexture(exact.level.texture);
  };
  std::vector<long> lastUsed;
  std::erase_if(_exact, [&](auto& item) {
    if (!idle(item.first, item.second)) return false;
    if (item.first.tint != made.tint) {
      lastUsed.push_back(item.second.lastUsed);
      return false;
    }
    drop(item.second);
    return true;
  });
  // Copies at other tints are kept for a picture shown in a few colours in turn, but not every
  // step of a colour that moves (a cell changing colour as it grows and shrinks again holds a size
  // and tint for two frames now and then): only the MAX_IDLE_TINTS drawn last.
  if (lastUsed.size() <= MAX_IDLE_TINTS) return;
  std::nth_element(lastUsed.begin(), lastUsed.end() - MAX_IDLE_TINTS, lastUsed.end());
  const long oldestKept = *(lastUsed.end() - MAX_IDLE_TINTS);
  std::erase_if(_exact, [&](auto& item) {
    if (!idle(item.first, item.second) || item.first.tint == made.tint || item.second.lastUsed >= oldestKept)
      return false;
    drop(item.second);
    return true;
  });
}

TextureCache::ExactKey TextureCache::KeyOf(const Texture& texture, int width, int height, SDL_Color tint,
                                           const Slices* slices) {
  ExactKey key{texture.identity(), width, height,
               (Uint32{tint.r} << 24) | (Uint32{tint.g} << 16) | (Uint32{tint.b} << 8) | tint.a};
  if (slices) std::copy(std::begin(slices->target), std::end(slices->target), key.slices.begin());
  return key;
}

TextureCache::Level TextureCache::Note(const Texture& texture, int width, int height, SDL_Color tint,
                                       const Slices* slices) {
  Noted& noted = _noted[KeyOf(texture, width, height, tint, slices)];
  if (!noted.alive) noted.alive = texture.aliveFlag();
  noted.texture = &texture;
  noted.tint = tint;
  noted.sliced = slices != nullptr;
  if (slices) noted.slices = *slices;
  return {nullptr, width, height, true, {}};
}

void TextureCache::MakeNoted() {
  std::vector<std::pair<const ExactKey*, Noted*>> work;
  for (auto& [key, noted] : _noted)
    if (noted.pixels.empty() && *noted.alive) work.emplace_back(&key, &noted);
  // The largest pictures first, so that no thread is left with a large one at the end. Two copies
  // of one picture made at the same time share one decoding of it.
  std::sort(work.begin(), work.end(), [](const auto& a, const auto& b) {
    return a.second->texture->width() * a.second->texture->height() >
           b.second->texture->width() * b.second->texture->height();
  });
  ForEachInParallel(work.size(), MAX_MAKERS, [&](std::size_t i) {
    const auto& [key, noted] = work[i];
    if (!MakePixels(*noted->texture, key->width, key->height, noted->tint, noted->sliced ? &noted->slices : nullptr,
                    noted->pixels, noted->opaque))
      noted->pixels.clear();
  });
}

TextureCache::Level TextureCache::UploadNoted(const ExactKey& key, const Texture& texture) {
  const auto found = _noted.find(key);
  if (found == _noted.end() || found->second.pixels.empty()) return {};
  return Upload(texture, found->second.pixels, key.width, key.height, found->second.opaque);
}

TextureCache::Level TextureCache::MakeTimed(const Texture& texture, int width, int height, SDL_Color tint,
                                            const Slices* slices) {
  const std::uint64_t start = SDL_GetPerformanceCounter();
  const Level made = Make(texture, width, height, tint, slices);
  // The time counts only once the copy is finished, and OverBudget is asked before a copy is
  // begun, so a frame can overrun its budget by the last copy it makes.
  _spent +=
      static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
  return made;
}

void TextureCache::Compose(const Texture& texture, const std::uint8_t* pixels, int width, int height,
                           const Slices& slices, std::vector<std::uint8_t>& resized) {
  const auto sourceWidth = static_cast<float>(texture.width()), sourceHeight = static_cast<float>(texture.height());
  // Columns left to right and rows top to bottom, in the picture and in the copy.
  const float sourceX[4] = {0, slices.source[0], sourceWidth - slices.source[2], sourceWidth};
  const float sourceY[4] = {0, slices.source[3], sourceHeight - slices.source[1], sourceHeight};
  const int targetX[4] = {0, slices.target[0], width - slices.target[2], width};
  const int targetY[4] = {0, slices.target[3], height - slices.target[1], height};
  resized.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const int pieceWidth = targetX[column + 1] - targetX[column], pieceHeight = targetY[row + 1] - targetY[row];
      if (pieceWidth <= 0 || pieceHeight <= 0 || sourceX[column + 1] <= sourceX[column] ||
          sourceY[row + 1] <= sourceY[row])
        continue;
      std::uint8_t* at = resized.data() + (static_cast<std::size_t>(targetY[row]) * static_cast<std::size_t>(width) +
                                           static_cast<std::size_t>(targetX[column])) *
                                              4;
      Resample(pixels, texture.width(), texture.height(),
               {sourceX[column], sourceY[row], sourceX[column + 1], sourceY[row + 1]}, at, pieceWidth, pieceHeight,
               width * 4);
    }
  }
}

void TextureCache::EndFrame() {
  // Copies made ahead serve the first frame drawn with a renderer; what it did not draw is stale.
  if (_renderer) _noted.clear();
  ++_frame;
  _spent = 0;
  // Copies are made now and then, not every frame: room for a large one is not kept between them.
  if (_scratch.capacity() > MAX_KEPT_SCRATCH) _scratch = {};
  if (_frame % 30 != 0) return;
  // Copies of pictures destroyed since (a catalogue card's, once it shows another game) go at once.
  std::erase_if(_entries, [](const auto& item) {
    if (*item.second.alive) return false;
    for (const Level& level : item.second.levels)
      if (level.texture) SDL_DestroyTexture(level.texture);
    return true;
  });
  std::erase_if(_exact, [&](const auto& item) {
    const Level& level = item.second.level;
    if (*item.second.alive) return !level.texture && _frame - item.second.lastUsed > KEEP_FRAMES;
    if (level.texture) {
      _exactBytes -= static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height) * 4;
      SDL_DestroyTexture(level.texture);
    }
    return true;
  });
  DropStandIns();
  if (_exactBytes <= _maxExactBytes) return;
  // The least recently drawn go first, and never one drawn in the frame just ended.
  std::vector<std::pair<long, ExactKey>> byAge;
  for (const auto& [key, exact] : _exact)
    if (exact.level.texture && exact.lastUsed < _frame - 1) byAge.emplace_back(exact.lastUsed, key);
  std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [lastUsed, key] : byAge) {
    if (_exactBytes <= _maxExactBytes) break;
    const auto found = _exact.find(key);
    const Level& level = found->second.level;
    _exactBytes -= static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height) * 4;
    SDL_DestroyTexture(level.texture);
    _exact.erase(found);
  }
}

void TextureCache::DropStandIns() {
  // A halved copy drawn while the exact-size one was not made yet (a frame out of budget) stood in
  // for it; once the exact one is drawn instead, and the halved one not for a while, it goes.
  for (const auto& [key, exact] : _exact) {
    if (!exact.level.texture) continue;
    const auto found = _entries.find(key.texture);
    if (found == _entries.end()) continue;
    for (Level& level : found->second.levels) {
      if (!level.texture || level.lastUsed >= exact.lastUsed || _frame - level.lastUsed <= KEEP_FRAMES) continue;
      SDL_DestroyTexture(level.texture);
      level = {};
    }
  }
}

std::size_t TextureCache::levelCopies() const {
  std::size_t count = 0;
  for (const auto& [texture, entry] : _entries)
    count += static_cast<std::size_t>(
        std::count_if(entry.levels.begin(), entry.levels.end(), [](const Level& level) { return level.texture; }));
  return count;
}

// Counts textures, not entries, because _exact also holds sizes still waiting for a copy.
std::size_t TextureCache::exactCopies() const {
  return static_cast<std::size_t>(std::count_if(_exact.begin(), _exact.end(),
                                                [](const auto& item) { return item.second.level.texture != nullptr; }));
}

// Keeps the current run and the best so far. With rows 2-3 and 5-8 opaque, the second run
// overtakes the first at row 7 and the answer is top 5, count 4. Of equal runs the upper one
// stays.
TextureCache::OpaqueRows TextureCache::FindOpaqueRows(const std::uint8_t* rgba, int width, int height) {
  OpaqueRows longest, run;
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* alpha = rgba + static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * 4 + 3;
    bool opaque = true;
    // The first pixel that is not fully opaque ends the scan of its row.
    for (int x = 0; x < width && opaque; ++x) opaque = alpha[static_cast<std::size_t>(x) * 4] == 255;
    if (!opaque) {
      run.count = 0;
      continue;
    }
    if (run.count++ == 0) run.top = row;
    if (run.count > longest.count) longest = run;
  }
  return longest;
}

bool TextureCache::MakePixels(const Texture& texture, int width, int height, SDL_Color tint, const Slices* slices,
                              std::vector<std::uint8_t>& out, OpaqueRows& opaque) {
  // A copy no larger than one of the picture's halves is made from the smallest such half. A sliced
  // one keeps the whole picture, its borders being in the whole picture's pixels.
  const Texture* smallest = &texture;
  if (!slices)
    while (const Texture* half = smallest->half()) {
      if (width > half->width() || height > half->height()) break;
      smallest = half;
    }
  const Texture& level = *smallest;
  // Held only while the copy is made: the copy is what is kept.
  const Texture::Pixels pixels = level.pixels();
  if (pixels->empty()) return false;
  const std::uint8_t* source = pixels->data();
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
  // The copy is made in one buffer, turned into the renderer's layout where it is: a large one,
  // a panel's card, is then in memory twice while uploaded rather than three times.
  if (slices) {
    Compose(texture, source, width, height, *slices, out);
  } else if (width != level.width() || height != level.height()) {
    out.resize(bytes);
    Resample(source, level.width(), level.height(),
             {0, 0, static_cast<float>(level.width()), static_cast<float>(level.height())}, out.data(), width, height,
             width * 4);
  } else {
    out.assign(source, source + bytes);
  }
  if (tinted) {
    // The same product the renderer's colour modulation computes.
    const Uint8 factors[4] = {tint.r, tint.g, tint.b, tint.a};
    for (std::size_t pixel = 0; pixel < bytes; pixel += 4)
      for (std::size_t channel = 0; channel < 4; ++channel)
        out[pixel + channel] = static_cast<std::uint8_t>((out[pixel + channel] * factors[channel] + 127) / 255);
  }
  opaque = FindOpaqueRows(out.data(), width, height);
  ToArgb(out);
  return true;
}

void TextureCache::ToArgb(std::vector<std::uint8_t>& rgba) {
  // ARGB8888 is a 32-bit value per pixel, alpha in its top byte, in the machine's byte order.
  for (std::size_t pixel = 0; pixel + 4 <= rgba.size(); pixel += 4) {
    std::uint8_t* at = rgba.data() + pixel;
    const Uint32 argb = (Uint32{at[3]} << 24) | (Uint32{at[0]} << 16) | (Uint32{at[1]} << 8) | Uint32{at[2]};
    std::memcpy(at, &argb, sizeof argb);
  }
}

TextureCache::Level TextureCache::Upload(const Texture& texture, const std::vector<std::uint8_t>& pixels, int width,
                                         int height, OpaqueRows opaque) {
  SDL_Texture* made = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!made) {
    Log::Error("Renderer: cannot make a texture for {} ({})", texture.path(), SDL_GetError());
    return {};
  }
  SDL_UpdateTexture(made, nullptr, pixels.data(), width * 4);
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  // Filtered because a copy from Get may be drawn at less than its own size.
  SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
  return {made, width, height, false, opaque};
}

TextureCache::Level TextureCache::Make(const Texture& texture, int width, int height, SDL_Color tint,
                                       const Slices* slices) {
  OpaqueRows opaque;
  if (!MakePixels(texture, width, height, tint, slices, _scratch, opaque)) return {};
  return Upload(texture, _scratch, width, height, opaque);
}

}  // namespace Engine
