#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZV::Progress {

// The bucket count a .NET dictionary grows to when it fills oldSize slots: the first size of the
// runtime's prime table at least twice as large (3, 7, 17, 37, 89, 197, ...).
std::int32_t ExpandedDictionarySize(std::int32_t oldSize);

// One of the progress record's maps: string keys in the order they were first stored, as the
// dictionary that the file holds enumerates them. Besides the entries it keeps the two counters
// the file carries, the dictionary's change count and its bucket count, and moves them as the
// .NET dictionary would, so a file read and written again says what the other runtime expects.
template <class V>
class ProgressMap {
 public:
  using Entry = std::pair<std::string, V>;

  const V* Find(std::string_view key) const {
    const std::size_t at = Position(key);
    return at == NOT_FOUND ? nullptr : &_entries[at].second;
  }
  V* Find(std::string_view key) {
    const std::size_t at = Position(key);
    return at == NOT_FOUND ? nullptr : &_entries[at].second;
  }
  bool Contains(std::string_view key) const { return Position(key) != NOT_FOUND; }

  // Inserts or overwrites; true when the key was new.
  bool Set(std::string_view key, V value) {
    Touch();
    if (V* existing = Find(key)) {
      *existing = std::move(value);
      return false;
    }
    TakeSlot();
    _entries.emplace_back(std::string(key), std::move(value));
    if (!_index.empty())
      IndexLast();
    else if (_entries.size() > INDEX_FROM)
      Reindex();
    return true;
  }

  // Makes room for this many entries, as a reader that knows the count does before it stores them.
  void Reserve(std::size_t count) {
    _entries.reserve(count);
    if (count > INDEX_FROM && TableSizeFor(count) > _index.size()) {
      _index.assign(TableSizeFor(count), EMPTY);
      for (std::size_t i = 0; i < _entries.size(); ++i) Place(i);
    }
  }

  // Removes the key; false when it was absent.
  bool Erase(std::string_view key) {
    const std::size_t position = Position(key);
    if (position == NOT_FOUND) return false;
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(position));
    if (!_index.empty()) Reindex();
    ++_freeSlots;
    Touch();
    return true;
  }

  void Clear() {
    if (_usedSlots == 0) return;
    _entries.clear();
    _index.clear();
    _usedSlots = 0;
    _freeSlots = 0;
    Touch();
  }

  std::size_t size() const { return _entries.size(); }
  bool empty() const { return _entries.empty(); }
  auto begin() const { return _entries.begin(); }
  auto end() const { return _entries.end(); }
  const std::vector<Entry>& entries() const { return _entries; }

  std::int32_t version() const { return _version; }
  std::int32_t hashSize() const { return _hashSize; }

  // For the reader: a dictionary rebuilt from a file starts with the stored bucket count, takes its
  // entries in order and ends with the stored change count, as the runtime's own rebuild does.
  void BeginRestore(std::int32_t hashSize) {
    Clear();
    _hashSize = hashSize;
  }
  void EndRestore(std::int32_t version) { _version = version; }

  // Same entries under the same keys, whatever their order and counters.
  template <class Equal = std::equal_to<>>
  bool SameEntries(const ProgressMap& other, Equal equal = {}) const {
    if (size() != other.size()) return false;
    for (const auto& [key, value] : _entries) {
      const V* theirs = other.Find(key);
      if (!theirs || !equal(value, *theirs)) return false;
    }
    return true;
  }
  bool operator==(const ProgressMap& other) const { return SameEntries(other); }

  // Every value in order, to be changed in place.
  template <class Visit>
  void ForEachValue(Visit visit) {
    for (auto& entry : _entries) visit(entry.second);
  }

 private:
  static constexpr std::size_t NOT_FOUND = static_cast<std::size_t>(-1);
  // Small maps, as the game's are, are searched in order; an index is built once one grows past this.
  static constexpr std::size_t INDEX_FROM = 16;
  static constexpr std::uint32_t EMPTY = static_cast<std::uint32_t>(-1);

  static std::size_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }
  // A power of two at least twice the count, so probes stay short.
  static std::size_t TableSizeFor(std::size_t count) {
    std::size_t size = 64;
    while (size < count * 2) size *= 2;
    return size;
  }

  std::size_t Position(std::string_view key) const {
    if (_index.empty()) {
      for (std::size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].first == key) return i;
      return NOT_FOUND;
    }
    const std::size_t mask = _index.size() - 1;
    for (std::size_t at = Hash(key) & mask;; at = (at + 1) & mask) {
      if (_index[at] == EMPTY) return NOT_FOUND;
      if (_entries[_index[at]].first == key) return _index[at];
    }
  }

  // The index holds positions in the entries, open-addressed by the hash of their keys, so a key is
  // stored once, in its entry.
  void Place(std::size_t position) {
    const std::size_t mask = _index.size() - 1;
    std::size_t at = Hash(_entries[position].first) & mask;
    while (_index[at] != EMPTY) at = (at + 1) & mask;
    _index[at] = static_cast<std::uint32_t>(position);
  }
  void IndexLast() {
    if (_entries.size() * 2 > _index.size())
      Reindex();
    else
      Place(_entries.size() - 1);
  }
  // Builds the index again for the entries as they are now (after a removal moved them).
  void Reindex() {
    _index.assign(TableSizeFor(_entries.size()), EMPTY);
    for (std::size_t i = 0; i < _entries.size(); ++i) Place(i);
  }

  // The change count wraps around as the runtime's unchecked counter does.
  void Touch() { _version = static_cast<std::int32_t>(static_cast<std::uint32_t>(_version) + 1u); }

  void TakeSlot() {
    if (_freeSlots > 0) {
      --_freeSlots;
      return;
    }
    if (_usedSlots == _hashSize) _hashSize = _hashSize == 0 ? 3 : ExpandedDictionarySize(_usedSlots);
    ++_usedSlots;
  }

  std::vector<Entry> _entries;
  std::vector<std::uint32_t> _index;
  std::int32_t _version = 0;
  std::int32_t _hashSize = 0;
  std::int32_t _usedSlots = 0;  // slots handed out since the buckets were made, free ones included
  std::int32_t _freeSlots = 0;  // slots of removed entries, taken again before new ones
};

}  // namespace ZV::Progress
