#pragma once

#include <string>
#include <string_view>

namespace Engine {

// The full name of a type with its namespaces joined by dots ("ZV.Core.Params"), as managed
// runtimes spell it; objects created for a type are named after it.
template <class T>
std::string TypeName() {
  std::string_view pretty = __PRETTY_FUNCTION__;
  const auto start = pretty.find("T = ") + 4;
  const auto end = pretty.find_first_of(";]", start);
  std::string name(pretty.substr(start, end - start));
  for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at)) name.replace(at, 2, ".");
  return name;
}

}  // namespace Engine
