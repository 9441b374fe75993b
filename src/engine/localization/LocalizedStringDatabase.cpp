#include "engine/localization/LocalizedStringDatabase.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <algorithm>

#include "engine/BackgroundWork.h"
#include "engine/Log.h"
#include "engine/internal/LocalizationInternal.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/localization/PluralRules.h"

namespace Engine {

namespace {

// A counted text is counted by its first whole-number argument. For a range ("25–30") that is its
// start, where the game's languages take the form of its end: the two agree, as no range of the
// game starts at a number with a form of its own.
std::optional<long long> CountOf(const FormatArguments& arguments) {
  for (const FormatArgument& argument : arguments) {
    if (const int* value = std::get_if<int>(&argument)) return *value;
    if (const long long* value = std::get_if<long long>(&argument)) return *value;
  }
  return std::nullopt;
}

}  // namespace

// The worker writes to this object's mailbox, so it must end before the members are destroyed.
LocalizedStringDatabase::~LocalizedStringDatabase() { WaitForLoadingThread(); }

void LocalizedStringDatabase::StartLoading(std::filesystem::path folder, std::vector<std::string> codes,
                                           std::function<void(const std::string& code)> beforeRead) {
  // An earlier worker has to finish before its future is replaced below.
  WaitForLoadingThread();
  // English first: every other locale falls back on it.
  std::stable_partition(codes.begin(), codes.end(), [](const std::string& code) { return code == FALLBACK_LOCALE; });
  // Recorded before the worker starts, so a lookup made right after this call waits instead of
  // finding no table.
  _expected.insert(codes.begin(), codes.end());
  _worker =
      RunInBackground([this, folder = std::move(folder), codes = std::move(codes), beforeRead = std::move(beforeRead)] {
        for (const std::string& code : codes) {
          if (beforeRead) beforeRead(code);
          const std::filesystem::path file = folder / (code + ".json");
          std::string error;
          std::optional<StringTable> table = StringTable::Read(file, error);
          // Taken only after the file is read and parsed, so the main thread never waits for the
          // disk here. A failed read is posted too, without a table; otherwise its lookups would
          // wait forever.
          const std::lock_guard<std::mutex> lock(_mailboxLock);
          _mailbox.push_back({code, file, std::move(table), std::move(error)});
        }
      });
}

void LocalizedStringDatabase::WaitForLoadingThread() {
  // Before the first StartLoading the future is not valid, and waiting on it would be undefined.
  // wait() leaves it valid, so this can be called repeatedly.
  if (_worker.valid()) _worker.wait();
}

bool LocalizedStringDatabase::IsTableLoaded(std::string_view code) const { return _handedOver.contains(code); }

// Failed files count as handed over. With nothing expected, this is true from the start.
bool LocalizedStringDatabase::isLoaded() const { return _handedOver.size() >= _expected.size(); }

// A code that is not expected is ready at once, as nothing will arrive for it. English is awaited
// even by lookups that will not fall back on it.
bool LocalizedStringDatabase::Ready(const std::string& code) const {
  const bool own = !_expected.contains(code) || _handedOver.contains(code);
  return own && (!_expected.contains(FALLBACK_LOCALE) || _handedOver.contains(FALLBACK_LOCALE));
}

StringLookupHandle LocalizedStringDatabase::GetLocalizedStringAsync(const TableEntryReference& entry,
                                                                    const Locale* locale, FallbackBehavior fallback,
                                                                    FormatArguments arguments) {
  // Tables read since the last frame are taken now, so a lookup is done at once as soon as its
  // table is in; lookups still waiting for them complete first, keeping call order.
  Update();
  // The code is fixed here, so a lookup that waits keeps its language even if the player selects
  // another meanwhile.
  std::string code = locale ? locale->code : LocalizationSettings::SelectedLocale().code;
  const bool useEnglish =
      fallback == FallbackBehavior::UseFallback || (fallback == FallbackBehavior::UseProjectSettings && useFallback);
  StringLookupHandle handle;
  if (Ready(code)) {
    handle.Complete(Resolve(entry.key, code, useEnglish, arguments));
  } else {
    // The queued handle shares its state with the one returned, so completing it later also
    // completes the caller's.
    _pending.push_back({handle, entry.key, std::move(code), useEnglish, std::move(arguments)});
    internal::EnsureLocalizationPump();
  }
  return handle;
}

void LocalizedStringDatabase::Update() {
  std::vector<Arrival> arrivals;
  {
    const std::lock_guard<std::mutex> lock(_mailboxLock);
    arrivals.swap(_mailbox);
  }
  if (arrivals.empty()) return;
  for (Arrival& arrival : arrivals) {
    _handedOver.insert(arrival.code);
    if (arrival.table) {
      _tables.insert_or_assign(arrival.code, std::move(*arrival.table));
      continue;
    }
    const std::string consequence =
        arrival.code == FALLBACK_LOCALE ? "texts show their keys" : "its texts fall back to English";
    Log::Error("Localization: the string table {} for {} is {}; {}", arrival.file.string(), arrival.code, arrival.error,
               consequence);
  }

  // Callbacks may start lookups of their own: those go to _pending behind the ones still waiting.
  std::deque<Pending> waiting = std::move(_pending);
  // A moved-from deque has unspecified contents; clearing it gives callbacks an empty queue to add
  // to.
  _pending.clear();
  std::deque<Pending> stillWaiting;
  for (Pending& pending : waiting) {
    if (!Ready(pending.code)) {
      stillWaiting.push_back(std::move(pending));
      continue;
    }
    pending.handle.Complete(Resolve(pending.key, pending.code, pending.fallback, pending.arguments));
  }
  for (Pending& later : _pending) stillWaiting.push_back(std::move(later));
  _pending = std::move(stillWaiting);
}

std::string LocalizedStringDatabase::Resolve(const std::string& key, const std::string& code, bool fallback,
                                             const FormatArguments& arguments) {
  // A table whose file could not be used was reported once as a whole; its keys are not reported.
  const auto failed = [this](const std::string& locale) {
    return _expected.contains(locale) && !_tables.contains(locale);
  };
  const auto findIn = [this](const std::string& locale, std::string_view name) -> const std::string* {
    const auto table = _tables.find(locale);
    return table == _tables.end() ? nullptr : table->second.Find(name);
  };
  const auto find = [&findIn, &key](const std::string& locale) { return findIn(locale, key); };

  std::string shownIn = code;
  const std::string* text = find(code);
  const bool tryEnglish = fallback && code != FALLBACK_LOCALE;
  if (!text && tryEnglish) {
    text = find(FALLBACK_LOCALE);
    shownIn = FALLBACK_LOCALE;
    if (text && !failed(code)) LogOnce(fmt::format("Localization: no entry \"{}\" for {}, using English", key, code));
  }
  if (!text) {
    if (!failed(code) || (tryEnglish && !failed(FALLBACK_LOCALE)))
      LogOnce(fmt::format("Localization: no entry \"{}\" for {}, showing the key", key, code));
    return key;
  }
  if (arguments.empty()) return *text;
  if (const std::optional<long long> count = CountOf(arguments)) {
    const PluralCategory category = PluralRules::Select(shownIn, *count);
    if (category != PluralCategory::Other)
      if (const std::string* form = findIn(shownIn, PluralRules::VariantKey(key, category))) text = form;
  }

  fmt::dynamic_format_arg_store<fmt::format_context> store;
  for (const FormatArgument& argument : arguments)
    std::visit([&store](const auto& value) { store.push_back(value); }, argument);
  try {
    return fmt::vformat(*text, store);
  } catch (const fmt::format_error& error) {
    LogOnce(fmt::format("Localization: cannot format \"{}\" for {}: {}", key, shownIn, error.what()));
    return *text;
  }
}

void LocalizedStringDatabase::LogOnce(std::string message) {
  // insert reports false for a message already in the set, which keeps repeated lookups quiet.
  if (_reported.insert(message).second) Log::Warning(message);
}

}  // namespace Engine
