/*
 * Checks that state reached through static calls on the framework's classes ends with the
 * Application it was set under. Each row of a table pairs a function that changes some state with
 * one that tells whether it is as a new run finds it. For every row the loop builds an
 * Application, sees the state fresh, changes it, sees it changed, destroys that Application and
 * expects the next one to start fresh again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/Application.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/services/ShareSheet.h"
#include "zv/audio/AudioController.h"
#include "zv/gamelist/GameListParams.h"
#include "zv/gamelist/LanguageSupport.h"
#include "zv/gamelist/PanelZVGameDetail.h"
#include "zv/gamelist/ZVGameList.h"
#include "zv/language/Localization.h"
#include "zv/language/PanelLanguageSelection.h"
#include "zv/rating/Feedback.h"

namespace {

using ZV::GameList::GameListParams;
using ZV::GameList::LanguageSupport;
using ZV::GameList::ZVGameList;
using ZV::Multilanguage::Localization;

// What the framework's packages keep reached through their classes: set in one run, none of it is
// seen by the next, and no test puts anything back by hand.
TEST(RunState, WhatTheFrameworkKeepsIsTheRunsAndANewApplicationStartsWithout) {
  struct Case {
    const char* state;
    std::function<void()> set;
    std::function<bool()> fresh;
  };
  // The functions are only stored here and run inside the loop, while an Application lives. In the
  // clock's row a clock stuck at 0 makes WEEK_ID() equal WeekOf(0), so a difference between them
  // means that clock is gone.
  const Case cases[] = {
      {"the text registry",
       [] {
         Localization::AddLanguage("tr");
         Localization::AddText("HELLO", "en", "Hello");
       },
       [] {
         // A new run already has "en" registered, so fresh means that language alone and no texts.
         return Localization::registeredLanguages() == std::vector<std::string>{"en"} &&
                Localization::textList().empty();
       }},
      {"the catalogue's game and colours",
       [] {
         GameListParams::currentGameId() = "tolvu";
         GameListParams::SetColorForKey(ZV::GameList::ColorType::ButtonShare, Engine::Color::White());
       },
       [] { return !GameListParams::currentGameId() && GameListParams::colorList().empty(); }},
      {"the catalogue's language", [] { LanguageSupport::selectedLanguage() = "tr"; },
       [] { return !LanguageSupport::selectedLanguage(); }},
      {"the catalogue's clock", [] { ZVGameList::SetClock([] { return 0; }); },
       [] { return ZVGameList::WEEK_ID() != ZVGameList::WeekOf(0); }},
      {"the catalogue's folders", [] { ZVGameList::imageFolderPath() = "/elsewhere"; },
       [] { return ZVGameList::imageFolderPath().empty(); }},
      {"the cards' share sheet",
       [] { ZV::GameList::PanelZVGameDetail::nativeShare() = std::make_shared<Engine::ShareSheet>(); },
       [] { return !ZV::GameList::PanelZVGameDetail::nativeShare(); }},
      {"the feedback panels' colours",
       [] { ZV::Rate::Feedback::SetColorForKey(ZV::Rate::ColorType::Background, Engine::Color::White()); },
       [] { return ZV::Rate::Feedback::colorList().empty(); }},
      {"the language panel's colours",
       [] {
         ZV::Multilanguage::PanelLanguageSelection::SetColorForKey(ZV::Multilanguage::ColorType::TextTitle,
                                                                   Engine::Color::White());
       },
       [] { return ZV::Multilanguage::PanelLanguageSelection::colorList().empty(); }},
      {"the sound channels asked for", [] { ZV::Audio::AudioController::audioSourceCount() = 2; },
       [] { return ZV::Audio::AudioController::audioSourceCount() == 5; }},
  };
  // One backend serves every round, and it outlives the Applications built on it.
  Engine::HeadlessBackend backend;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    {
      // The inner scope destroys this Application before the second is built, so two never live at
      // once.
      Engine::Application first(backend);
      ASSERT_TRUE(c.fresh()) << "a first run starts without it";
      c.set();
      // Shows that the check can fail: one that held whatever set() did would make the last
      // expectation worthless.
      ASSERT_FALSE(c.fresh()) << "the run keeps what it was given";
    }
    Engine::Application second(backend);
    EXPECT_TRUE(c.fresh());
  }
}

}  // namespace
