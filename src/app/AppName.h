#pragma once

// Names the game's folders ("~/.local/share/tolvu"), its window and its storage. Never changed after
// a release: players' progress is found under it.
inline constexpr const char* APP_NAME = "tolvu";
