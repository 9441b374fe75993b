#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/localization/Locale.h"
#include "engine/localization/StringLookupHandle.h"
#include "engine/localization/StringTable.h"

namespace Engine {

// What a lookup does when its locale has no entry for the key.
enum class FallbackBehavior {
  UseProjectSettings,  // as LocalizedStringDatabase::useFallback says
  UseFallback,         // English, then the key
  DontUseFallback,     // the key
};

// Names an entry of the string table by its key.
struct TableEntryReference {
  std::string key;
};

// A value substituted into an entry's "{0}"-style placeholders, in list order.
using FormatArgument = std::variant<int, long long, float, double, std::string>;
using FormatArguments = std::vector<FormatArgument>;

// The game's one string table, one file per locale, read on a worker thread and handed to the main
// thread by Update (or by the next lookup). A counted text has its forms as keys of their own beside
// it: "KEY#one" (and "KEY#many" and so on, by PluralRules) is used where the lookup's first
// whole-number argument takes that form in the text's language; "KEY" is the "other" form and the
// one used whenever the language has no form of its own for the number. Lookups made before a locale has arrived wait
// and complete, in call order, when it is handed over; lookups made afterwards complete at once.
class LocalizedStringDatabase {
 public:
  static constexpr const char* FALLBACK_LOCALE = "en";

  // The project's fallback setting: look a missing entry up in English before showing its key.
  bool useFallback = true;

  LocalizedStringDatabase() = default;
  ~LocalizedStringDatabase();
  LocalizedStringDatabase(const LocalizedStringDatabase&) = delete;
  LocalizedStringDatabase& operator=(const LocalizedStringDatabase&) = delete;

  // locale null: the locale selected at the time of the call. With no arguments the entry is
  // returned as written; with arguments its placeholders are formatted by fmt.
  StringLookupHandle GetLocalizedStringAsync(const TableEntryReference& entry, const Locale* locale = nullptr,
                                             FallbackBehavior fallback = FallbackBehavior::UseProjectSettings,
                                             FormatArguments arguments = {});

  // True once the locale's table has been handed over, whether or not its file could be read.
  bool IsTableLoaded(std::string_view code) const;
  bool isLoaded() const;

  // Reads "<folder>/<code>.json" for each code on a worker thread, English first. beforeRead runs on
  // the worker before each file, for tests that hold a table back.
  void StartLoading(std::filesystem::path folder, std::vector<std::string> codes,
                    std::function<void(const std::string& code)> beforeRead = {});
  // Main thread, once a frame: takes the tables that have been read and completes the lookups
  // they were waiting for. Logs the files that could not be used.
  void Update();
  // Blocks until the worker has read every file (they are still handed over by the next Update).
  void WaitForLoadingThread();
  // Whether a table is still being read or a lookup waits for one: Update has work to do.
  bool busy() const { return !_pending.empty() || _handedOver.size() < _expected.size(); }

 private:
  struct Arrival {
    std::string code;
    std::filesystem::path file;
    std::optional<StringTable> table;
    std::string error;
  };
  struct Pending {
    StringLookupHandle handle;
    std::string key;
    std::string code;
    bool fallback = true;
    FormatArguments arguments;
  };

  bool Ready(const std::string& code) const;
  std::string Resolve(const std::string& key, const std::string& code, bool fallback, const FormatArguments& arguments);
  // Each missing entry or bad placeholder is reported once per key and locale, not at every lookup.
  void LogOnce(std::string message);

  // Main thread only.
  std::map<std::string, StringTable, std::less<>> _tables;  // the tables that loaded
  std::set<std::string, std::less<>> _handedOver;           // loaded or failed
  std::set<std::string, std::less<>> _expected;             // every code being loaded
  std::deque<Pending> _pending;
  std::set<std::string, std::less<>> _reported;

  // Shared with the worker.
  std::mutex _mailboxLock;
  std::vector<Arrival> _mailbox;
  std::future<void> _worker;
};

}  // namespace Engine
