/*
 * Decides by scheme and host whether an address may be used, and percent-encodes query values.
 * Check refuses blanks first, then accepts https with a host, or http to a loopback host.
 */
#include "engine/services/UrlPolicy.h"

#include <algorithm>
#include <cctype>

namespace Engine {

namespace {

std::string Lowercase(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) { return std::tolower(c); });
  return result;
}

// The host of "scheme://[user@]host[:port]/...", without brackets for an IPv6 address.
std::string_view HostOf(std::string_view rest) {
  const std::size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    // "[::1]:8080" gives "::1"; a bracket left open gives an empty host, which both callers
    // refuse.
    return close == std::string_view::npos ? std::string_view{} : authority.substr(1, close - 1);
  }
  return authority.substr(0, authority.find(':'));
}

bool IsLoopback(std::string_view host) {
  const std::string name = Lowercase(host);
  if (name == "localhost" || name == "::1") return true;
  // 127.0.0.0/8 written as four decimal parts; anything looser ("127.1", "0x7f...") is refused.
  if (!name.starts_with("127.")) return false;
  int parts = 0;
  std::size_t digits = 0;
  for (const char c : name) {
    if (c == '.') {
      if (digits == 0) return false;
      ++parts;
      digits = 0;
    } else if (std::isdigit(static_cast<unsigned char>(c)) && digits < 3) {
      ++digits;
    } else {
      return false;
    }
  }
  return parts == 3 && digits > 0;
}

}  // namespace

std::string UrlPolicy::Check(std::string_view url) {
  if (url.empty()) return "no address is set";
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return "the address has blanks or control characters";
  const std::string lower = Lowercase(url.substr(0, 8));
  if (lower.starts_with("https://")) {
    return HostOf(url.substr(8)).empty() ? "the address has no host" : "";
  }
  if (lower.starts_with("http://")) {
    const std::string_view host = HostOf(url.substr(7));
    if (IsLoopback(host)) return "";
    return "plain http is only for this machine; use https";
  }
  return "only https addresses are used";
}

std::string UrlPolicy::EncodeQueryValue(std::string_view value) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string result;
  result.reserve(value.size());
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
      result += c;
    } else {
      result += '%';
      // High half of the byte first: a blank, 0x20, becomes "%20".
      result += HEX[byte >> 4];
      result += HEX[byte & 0xF];
    }
  }
  return result;
}

}  // namespace Engine
