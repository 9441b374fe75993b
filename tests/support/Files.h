#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Test {

// A whole file as text or bytes; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& path);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
// Writes the bytes, making the folders on the way.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
// The copies of `fileName` set aside as damaged in the folder ("<fileName>.damaged-..."), sorted.
std::vector<std::filesystem::path> DamagedCopies(const std::filesystem::path& folder, const std::string& fileName);

}  // namespace Test
