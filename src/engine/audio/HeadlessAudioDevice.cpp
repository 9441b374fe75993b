/*
 * Keeps a table of channels in which a clip sounds only as a comparison of game time with its end
 * time. Play and Stop first ask IsPlaying about the old state, then overwrite it, so the log of
 * changes receives a stop only for a clip that had not run out. Channel numbers are indexes into
 * the table, and Find turns them into pointers for the other methods, with null for a number that
 * is not open.
 */
#include "engine/audio/HeadlessAudioDevice.h"

#include <algorithm>
#include <cassert>

#include "engine/Time.h"
#include "engine/audio/AudioClip.h"

namespace Engine {

int HeadlessAudioDevice::OpenChannel() {
  // The lowest closed slot is reused before the table grows: with 0, 1 and 2 open, closing 1 makes
  // the next call return 1.
  auto free = std::find_if(_channels.begin(), _channels.end(), [](const Channel& c) { return !c.open; });
  if (free == _channels.end()) free = _channels.insert(_channels.end(), Channel{});
  *free = Channel{};
  free->open = true;
  return static_cast<int>(free - _channels.begin());
}

void HeadlessAudioDevice::CloseChannel(int channel) {
  if (Channel* c = Find(channel)) *c = Channel{};
}

void HeadlessAudioDevice::Play(int channel, const AudioClip& clip, float volume, bool loop) {
  Channel* c = Find(channel);
  assert(c && "Play on a channel this device did not open");
  if (!c) return;
  // This must come before the fields below change, since it needs the old clip, loop flag and end
  // time.
  if (IsPlaying(channel)) Note({Time::timeAsDouble(), c->clip, c->loop, true});
  c->playing = true;
  c->clip = clip.name();
  c->loop = loop;
  c->volume = volume;
  c->endTime = Time::timeAsDouble() + clip.length();
  // Dropping 4096 entries at once means the costly shift happens once in 4096 starts, not at each
  // one.
  if (_started.size() >= MAX_RECORDED)
    _started.erase(_started.begin(), _started.begin() + static_cast<std::ptrdiff_t>(MAX_RECORDED / 2));
  _started.push_back({channel, clip.name(), volume, loop, Time::timeAsDouble()});
  Note({Time::timeAsDouble(), clip.name(), loop, false});
}

void HeadlessAudioDevice::Note(const Change& change) {
  if (_changes.size() >= MAX_RECORDED)
    _changes.erase(_changes.begin(), _changes.begin() + static_cast<std::ptrdiff_t>(MAX_RECORDED / 2));
  _changes.push_back(change);
}

void HeadlessAudioDevice::Stop(int channel) {
  Channel* c = Find(channel);
  if (!c) return;
  if (IsPlaying(channel)) Note({Time::timeAsDouble(), c->clip, c->loop, true});
  c->playing = false;
}

void HeadlessAudioDevice::SetVolume(int channel, float volume) {
  if (Channel* c = Find(channel)) c->volume = volume;
}

bool HeadlessAudioDevice::IsPlaying(int channel) const {
  const Channel* c = Find(channel);
  // The flag stays set when a clip runs out, so time decides: 0.5 s started at 2.0 is over at
  // exactly 2.5.
  return c && c->playing && (c->loop || Time::timeAsDouble() < c->endTime);
}

std::vector<std::string> HeadlessAudioDevice::StartedClips() const {
  std::vector<std::string> clips;
  clips.reserve(_started.size());
  for (const Start& start : _started) clips.emplace_back(start.clip);
  return clips;
}

float HeadlessAudioDevice::Volume(int channel) const {
  const Channel* c = Find(channel);
  return c ? c->volume : 0.0f;
}

int HeadlessAudioDevice::openChannels() const {
  return static_cast<int>(std::count_if(_channels.begin(), _channels.end(), [](const Channel& c) { return c.open; }));
}

HeadlessAudioDevice::Channel* HeadlessAudioDevice::Find(int channel) {
  if (channel < 0 || channel >= static_cast<int>(_channels.size()) || !_channels[channel].open) return nullptr;
  return &_channels[static_cast<std::size_t>(channel)];
}

const HeadlessAudioDevice::Channel* HeadlessAudioDevice::Find(int channel) const {
  return const_cast<HeadlessAudioDevice*>(this)->Find(channel);
}

}  // namespace Engine
