#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Test {

// Writes a mono 16-bit PCM RIFF WAVE file of the given length in sample frames (silence), so audio
// tests know a clip's exact length.
void WriteWave(const std::filesystem::path& file, int frequency, std::uint32_t frames);

// The bytes WriteWave would write, for tests that damage them.
std::vector<unsigned char> WaveBytes(int frequency, std::uint32_t frames);

}  // namespace Test
