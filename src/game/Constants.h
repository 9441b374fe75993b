#pragma once

#include <string_view>

#include "zv/events/PanelEvents.h"

// Keys of the event bus published and listened to by the game.
struct GameEvent {
  static constexpr std::string_view REWARD_VIDEO_LOADED = "REWARD_VIDEO_LOADED";
  static constexpr std::string_view REWARD_VIDEO_WATCHED = "REWARD_VIDEO_WATCHED";
  static constexpr std::string_view REWARD_VIDEO_READY = "REWARD_VIDEO_READY";
  static constexpr std::string_view SELECTED_CHAPTER_STARTED = "SELECTED_CHAPTER_STARTED";
  static constexpr std::string_view GAME_FAILED = "GAME_FAILED";
  static constexpr std::string_view AD_BANNER_LOADED = "AD_BANNER_LOADED";
  // What the player sees change, for whoever reports it (the scripted player): a panel or the menu
  // shown or hidden, with its class name, and the stored balance after each change.
  static constexpr std::string_view PANEL_SHOWN = ZV::Events::PANEL_SHOWN;
  static constexpr std::string_view PANEL_HIDDEN = ZV::Events::PANEL_HIDDEN;
  static constexpr std::string_view HAZELNUTS_CHANGED = "HAZELNUTS_CHANGED";
  // A player setting changed (PlayerSettings); screens that look different under it refresh.
  static constexpr std::string_view SETTINGS_CHANGED = "SETTINGS_CHANGED";
  // The rewarded video stopped being ready (its load or show failed), for the buttons that offer it.
  static constexpr std::string_view REWARD_VIDEO_UNAVAILABLE = "REWARD_VIDEO_UNAVAILABLE";
};
