#pragma once

#include <string>
#include <string_view>
#include <type_traits>

namespace ZV::Core {

// One declared constant of an enumeration: its value, its name and, optionally, a description.
template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
  std::string_view description = {};
};

// Specialise for an enumeration that has names or descriptions:
//   template <> struct EnumDescriptions<Fruit> {
//     static constexpr EnumEntry<Fruit> entries[] = {{Fruit::apple, "apple", "An apple"}};
//   };
template <class E>
struct EnumDescriptions;

struct EnumsHelperExtension {
  // The description declared for the constant, else its name; an undeclared value reads as its number.
  template <class E>
  static std::string ToDescription(E value) {
    for (const EnumEntry<E>& entry : EnumDescriptions<E>::entries)
      if (entry.value == value) return std::string(entry.description.empty() ? entry.name : entry.description);
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
  }
};

}  // namespace ZV::Core
