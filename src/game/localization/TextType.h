/*
 * Holds the string-table keys as compile-time constants, so a misspelt key at a call site fails to
 * compile instead of failing a look-up at run time. The strings are what the table is searched by,
 * so a constant renamed here needs its string and the table's entry changed with it.
 */
#pragma once

// Keys of the screen texts in the string table; each key is its constant's own name.
struct TextType {
  // The pointers refer to string literals, which live as long as the program, so a key can be
  // passed on as a string_view and kept without copying its characters.
  static constexpr const char* NUMBER_SHORT = "NUMBER_SHORT";
  static constexpr const char* TIME = "TIME";
  static constexpr const char* POINTS = "POINTS";
  static constexpr const char* TOTAL = "TOTAL";
  static constexpr const char* LEVEL_X = "LEVEL_X";
  static constexpr const char* SCORE_X = "SCORE_X";
  // Beyond the panels' own texts: what the result list and the end panel count.
  static constexpr const char* LEVEL_X_RESULTS = "LEVEL_X_RESULTS";
  static constexpr const char* LEVELS_COMPLETED_X_OF_Y = "LEVELS_COMPLETED_X_OF_Y";
  static constexpr const char* X_MS = "X_MS";
  static constexpr const char* TITLE_WIN = "TITLE_WIN";
  static constexpr const char* TITLE_LOST = "TITLE_LOST";
  static constexpr const char* DESC_NO_ADS = "DESC_NO_ADS";
  static constexpr const char* DESC_REQUIRED_NUTS = "DESC_REQUIRED_NUTS";
  static constexpr const char* DESC_AD_REWARD_NUTS = "DESC_AD_REWARD_NUTS";
  static constexpr const char* TITLE_CONTINUE = "TITLE_CONTINUE";
  static constexpr const char* DESC_RETRY = "DESC_RETRY";
  static constexpr const char* BUTTON_INFO_RETRY_WITH_AD = "BUTTON_INFO_RETRY_WITH_AD";
  static constexpr const char* BUTTON_INFO_NO_ADS = "BUTTON_INFO_NO_ADS";
  static constexpr const char* BUTTON_INFO_RETRY_COUNT = "BUTTON_INFO_RETRY_COUNT";
  static constexpr const char* TITLE_UNLOCK_NEW_CHAPTER = "TITLE_UNLOCK_NEW_CHAPTER";
  static constexpr const char* DESC_UNLOCK_NEW_CHAPTER = "DESC_UNLOCK_NEW_CHAPTER";
  static constexpr const char* DESC_GAME_COMPLETE = "DESC_GAME_COMPLETE";
  static constexpr const char* NEW_BEST = "NEW_BEST";
  static constexpr const char* GAME_COMPLETE_CHEER = "GAME_COMPLETE_CHEER";
  static constexpr const char* DESC_HOW_TO_PLAY = "DESC_HOW_TO_PLAY";
  static constexpr const char* WORD_LANG_KEY = "WORD_LANG_KEY";
  static constexpr const char* LANG_NAME = "LANG_NAME";
  static constexpr const char* STATS_CHAPTER_X = "STATS_CHAPTER_X";
  static constexpr const char* STATS_RUNS_X = "STATS_RUNS_X";
  static constexpr const char* STATS_RUN_LINE = "STATS_RUN_LINE";
  static constexpr const char* STATS_RUN_COMPLETE = "STATS_RUN_COMPLETE";
  static constexpr const char* STATS_TAPS_X = "STATS_TAPS_X";
};
