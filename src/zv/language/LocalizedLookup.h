#pragma once

#include <string>
#include <string_view>

#include "engine/localization/Locale.h"

namespace Engine {
class Text;
}

namespace ZV::Multilanguage {

// The package's own way to a localized text: the entry of `key` in the facility's default table,
// in `locale` or, when null, the selected one, written into the field now when the table is loaded
// or when the lookup completes. A field destroyed before then is left alone.
void LookupInto(Engine::Text* textfield, std::string_view key, const Engine::Locale* locale = nullptr);

}  // namespace ZV::Multilanguage
