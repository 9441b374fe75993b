#pragma once

namespace ZV::Multilanguage {

// Language codes of the text registry.
struct LANG {
  static constexpr const char* NONE = "NONE";
  static constexpr const char* EN = "en";
  static constexpr const char* TR = "tr";
  static constexpr const char* AZ = "az";
  static constexpr const char* IT = "it";
  static constexpr const char* FR = "fr";
  static constexpr const char* CN = "zh";
};

}  // namespace ZV::Multilanguage
