/*
 * Keeps the selected locale, the string database and the pump in one service of the runtime. The
 * accessors for the selection and the database initialize on first use, which picks a locale and
 * starts the loading thread. A changed selection is checked against the fixed list and then saved.
 * The internal functions at the end connect the database to the frame loop: they pass on updates,
 * tell whether work remains and see that the current scene has an active pump.
 */
#include "engine/localization/LocalizationSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/internal/LocalizationInternal.h"
#include "engine/internal/Runtime.h"
#include "engine/localization/LocalizationPump.h"
#include "engine/services/SettingsStore.h"

namespace Engine {

namespace {

// The facility of the running Application; its loading thread is joined when the Application goes.
struct FacilityState : internal::RuntimeService {
  bool initialized = false;
  // An index into Locales(), meaningful once Initialize has run.
  std::size_t selected = 0;
  std::unique_ptr<LocalizedStringDatabase> database;
  Ref<LocalizationPump> pump;
};

FacilityState& State() { return internal::Runtime::Get().Service<FacilityState>(); }

const std::vector<Locale>& Locales() {
  static const std::vector<Locale> locales = {
      {"az", "Azerbaijani"}, {"en", "English"}, {"fr", "French"},
      {"it", "Italian"},     {"tr", "Turkish"}, {"zh", "Chinese"},
  };
  return locales;
}

// Returns the list's size when the code is unknown, so callers compare against it: "fr" gives 2,
// "de" gives 6.
std::size_t IndexOf(std::string_view code) {
  const auto& locales = Locales();
  const auto found = std::find_if(locales.begin(), locales.end(), [code](const Locale& l) { return l.code == code; });
  return static_cast<std::size_t>(found - locales.begin());
}

std::size_t EnglishIndex() { return IndexOf(LocalizedStringDatabase::FALLBACK_LOCALE); }

void EnsureInitialized() {
  // The flag matters because each Initialize call discards the database and its waiting lookups.
  if (!State().initialized) LocalizationSettings::Initialize({});
}

}  // namespace

void LocalizationSettings::Initialize(Options options) {
  FacilityState& state = State();
  // Waits for an earlier loading thread before its tables and lookups are forgotten.
  state.database.reset();
  state.initialized = true;

  const std::string stored = SettingsStore::Main().GetString(SELECTED_LOCALE_KEY);
  const std::string system = options.systemLocale ? LanguageOf(*options.systemLocale) : SystemLanguage();
  // A code that is not in the list falls through to the next choice: an unknown stored code with
  // system language "de" ends at English, index 1.
  if (IndexOf(stored) < Locales().size()) {
    state.selected = IndexOf(stored);
  } else if (IndexOf(system) < Locales().size()) {
    state.selected = IndexOf(system);
  } else {
    state.selected = EnglishIndex();
  }

  // The selected locale is read first after English, so the first screens fill soonest.
  std::vector<std::string> codes{Locales()[state.selected].code};
  // With "tr" selected the codes are tr, az, en, fr, it, zh; StartLoading then moves en to the
  // front and keeps the rest in order.
  for (const Locale& locale : Locales())
    if (locale.code != codes.front()) codes.push_back(locale.code);
  std::filesystem::path folder = options.tableFolder.empty() ? Resources::root() / "strings" : options.tableFolder;
  state.database = std::make_unique<LocalizedStringDatabase>();
  state.database->StartLoading(std::move(folder), std::move(codes), std::move(options.beforeRead));
}

bool LocalizationSettings::isInitialized() { return State().initialized; }

const std::vector<Locale>& LocalizationSettings::AvailableLocales() { return Locales(); }

const Locale* LocalizationSettings::GetLocale(std::string_view code) {
  const std::size_t index = IndexOf(code);
  return index < Locales().size() ? &Locales()[index] : nullptr;
}

const Locale& LocalizationSettings::SelectedLocale() {
  EnsureInitialized();
  return Locales()[State().selected];
}

void LocalizationSettings::SelectedLocale(const Locale& locale) {
  EnsureInitialized();
  const std::size_t index = IndexOf(locale.code);
  // An unknown locale changes neither the selection nor the store.
  if (index >= Locales().size()) {
    Log::Warning("Localization: there is no locale {}; the selection stays {}", locale.code,
                 Locales()[State().selected].code);
    return;
  }
  State().selected = index;
  SettingsStore& store = SettingsStore::Main();
  store.SetString(SELECTED_LOCALE_KEY, locale.code);
  store.Save();
}

LocalizedStringDatabase& LocalizationSettings::StringDatabase() {
  EnsureInitialized();
  return *State().database;
}

void internal::UpdateLocalization() {
  // Does nothing until a database exists, so a pump may run before localization is first used.
  if (auto* state = Runtime::Get().FindService<FacilityState>(); state && state->database) state->database->Update();
}

bool internal::LocalizationBusy() {
  auto* state = Runtime::Get().FindService<FacilityState>();
  return state && state->database && state->database->busy();
}

void internal::EnsureLocalizationPump() {
  Scene* scene = Scene::current();
  Ref<LocalizationPump>& pump = State().pump;
  // The remembered pump serves only while it is in the current scene and active there; otherwise
  // the scene is searched before a new one is made.
  if (!scene || (pump && &pump->scene() == scene && pump->gameObject()->activeInHierarchy())) return;
  pump = scene->FindObjectOfType<LocalizationPump>();
  if (pump) return;
  GameObject* object = scene->CreateGameObject("LocalizationPump");
  object->keepAcrossLoads = true;
  pump = object->AddComponent<LocalizationPump>();
}

std::string LocalizationSettings::SystemLanguage() {
  // LANGUAGE holds a list of preferences ("fr:en"); the first one the game has wins.
  if (const char* list = std::getenv("LANGUAGE"); list && *list) {
    // "de:fr_FR:en" is tried as "de", which the game lacks, then as "fr", which is returned.
    std::string_view rest = list;
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      const std::string language = LanguageOf(rest.substr(0, colon));
      if (IndexOf(language) < Locales().size()) return language;
      // Without the npos test, npos + 1 would wrap to 0 and the last entry would be read forever.
      rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
  }
  // The first variable that is set and not empty decides, even for a language the game lacks:
  // LC_ALL "de_DE" hides LANG "fr_FR".
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) return LanguageOf(value);
  return "";
}

std::string LocalizationSettings::LanguageOf(std::string_view localeName) {
  const std::size_t end = localeName.find_first_of("_-.@");
  std::string language(localeName.substr(0, end));
  // std::tolower is undefined for negative values other than EOF, hence the unsigned char.
  std::transform(language.begin(), language.end(), language.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Compared after cutting and lowercasing, so "C.UTF-8" counts as "c" too.
  if (language == "c" || language == "posix") return "";
  return language;
}

}  // namespace Engine
