/*
 * Keeps the recent runs within bounds and converts the history to and from checked text. Put adds
 * or updates a run, and Fold moves the oldest ones into day summaries. Write emits the header, the
 * last folded id, the days and then the runs; Read accepts records only in that order and within
 * the limits below. Fold must therefore run before Write, since a text with too many runs or days
 * is refused as a whole.
 */
#include "game/progress/PlayHistory.h"

#include <fmt/format.h>

#include <charconv>
#include <map>
#include <tuple>

namespace {

// Bounds of what play can produce; anything beyond them is damage.
constexpr int MAX_CHAPTER = 11;
constexpr int MAX_LEVELS = 20;
constexpr std::size_t MAX_ATTEMPTS = 100;  // levels played in one run, retries included
constexpr std::size_t MAX_TAPS = 9;
constexpr int MAX_NUMBER = 99;
constexpr int MAX_TAP_MS = 24 * 3600 * 1000;
constexpr int MAX_POINTS = 500;
// 20 levels of 9 taps at 500 points each give 90,000.
constexpr int MAX_SCORE = MAX_LEVELS * 9 * MAX_POINTS;
// Bounds run ids and day numbers as well as times in seconds.
constexpr std::int64_t MAX_TIME = std::int64_t{1} << 40;

void AppendList(std::string& line, const std::vector<int>& values) {
  // An empty list needs a visible mark, because fields are split at spaces and an empty field is
  // refused.
  if (values.empty()) {
    line += '-';
    return;
  }
  for (std::size_t i = 0; i < values.size(); ++i)
    fmt::format_to(std::back_inserter(line), "{}{}", i ? "," : "", values[i]);
}

void Seal(std::string& out, std::string& line) {
  // The checksum is computed over the line before " #" and the digits are appended, and Read
  // computes it over that same part.
  fmt::format_to(std::back_inserter(line), " #{:08x}\n", PlayHistory::Checksum(line));
  out += line;
  line.clear();
}

// Reads space-separated fields of one line whose checksum has been checked.
class Fields {
 public:
  explicit Fields(std::string_view text) : _text(text) {}

  // Fails at the end of the text and on an empty field, such as the one between two adjacent
  // spaces.
  bool Next(std::string_view& field) {
    if (_at >= _text.size()) return false;
    const std::size_t end = std::min(_text.find(' ', _at), _text.size());
    field = _text.substr(_at, end - _at);
    _at = end + 1;
    return !field.empty();
  }
  // On failure the value may already hold a number that is out of range, so callers must drop the
  // whole record.
  template <class T>
  bool Number(T& value, T low, T high) {
    std::string_view field;
    if (!Next(field)) return false;
    return Parse(field, value, low, high);
  }
  bool Flag(bool& value) {
    int number = 0;
    if (!Number(number, 0, 1)) return false;
    value = number == 1;
    return true;
  }
  // Reads "3,7,12" as three values and "-" as none. A trailing comma leaves an empty last part,
  // which does not parse and fails the list.
  bool List(std::vector<int>& values, int low, int high) {
    std::string_view field;
    if (!Next(field)) return false;
    values.clear();
    if (field == "-") return true;
    for (std::size_t start = 0;;) {
      const std::size_t comma = std::min(field.find(',', start), field.size());
      int value = 0;
      // The count is tested before parsing, so a tenth value fails the list instead of being
      // stored.
      if (values.size() == MAX_TAPS || !Parse(field.substr(start, comma - start), value, low, high)) return false;
      values.push_back(value);
      if (comma == field.size()) return true;
      start = comma + 1;
    }
  }
  bool AtEnd() const { return _at >= _text.size(); }

 private:
  template <class T>
  static bool Parse(std::string_view field, T& value, T low, T high) {
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The parse must use up the whole field: for "12x" it stops at the x and the field is refused.
    return error == std::errc() && end == field.data() + field.size() && value >= low && value <= high;
  }

  std::string_view _text;
  std::size_t _at = 0;
};

// The order of the fields matters, as later bounds use values already checked. With at most
// 1,000,000 runs the bound on levels is 20,000,000, which fits an int, while the bound on the
// total score needs 64 bits. The total cannot be below the best score, which is one of its parts.
bool ReadDay(Fields& fields, PlayHistory::Day& day) {
  return fields.Number<std::int64_t>(day.day, 0, MAX_TIME) && fields.Number(day.chapter, 0, MAX_CHAPTER) &&
         fields.Number(day.runs, 1, 1'000'000) && fields.Number(day.failedRuns, 0, day.runs) &&
         fields.Number(day.levels, 0, day.runs * MAX_LEVELS) && fields.Number(day.bestScore, 0, MAX_SCORE) &&
         fields.Number<std::int64_t>(day.totalScore, day.bestScore, std::int64_t{day.runs} * MAX_SCORE) &&
         fields.AtEnd();
}

bool ReadRun(Fields& fields, PlayHistory::Run& run) {
  std::size_t attempts = 0;
  if (!fields.Number<std::int64_t>(run.id, 1, MAX_TIME) || !fields.Number<std::int64_t>(run.startedAt, 0, MAX_TIME) ||
      !fields.Number(run.chapter, 0, MAX_CHAPTER) || !fields.Number(run.levelsCompleted, 0, MAX_LEVELS) ||
      !fields.Number(run.score, 0, MAX_SCORE) || !fields.Flag(run.failed) ||
      !fields.Number<std::size_t>(attempts, 0, MAX_ATTEMPTS))
    return false;
  // The count has been limited to 100 by now, so a damaged number cannot ask for a huge
  // allocation.
  run.levels.resize(attempts);
  for (PlayHistory::Level& level : run.levels) {
    std::string_view mark;
    // The three lists run in parallel, entry i of each describing the same tap, so their lengths
    // must agree.
    if (!fields.Next(mark) || mark != "L" || !fields.Flag(level.failed) || !fields.List(level.numbers, 1, MAX_NUMBER) ||
        !fields.List(level.tapMs, 0, MAX_TAP_MS) || !fields.List(level.points, 0, MAX_POINTS) ||
        level.tapMs.size() != level.numbers.size() || level.points.size() != level.numbers.size())
      return false;
  }
  return fields.AtEnd();
}

}  // namespace

std::uint32_t PlayHistory::Checksum(std::string_view text) {
  // FNV-1a: enough to tell a torn or altered line from one this wrote.
  std::uint32_t hash = 2166136261u;
  for (const char c : text) {
    // Through unsigned char, a byte above 127 gives the same sum whether plain char is signed or
    // not.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

std::int64_t PlayHistory::DayOf(std::int64_t secondsSince1970) {
  // Second 86,399 is still day 0 and 86,400 is day 1; times before 1970 count as day 0, the lowest
  // the reader accepts.
  return secondsSince1970 >= 0 ? secondsSince1970 / 86400 : 0;
}

void PlayHistory::Put(const Run& run) {
  // Searches from the back, where the newest run sits, as that is the one being updated during
  // play.
  for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
    if (it->id == run.id) {
      *it = run;
      return;
    }
  }
  runs.push_back(run);
}

void PlayHistory::Fold(std::size_t maxRuns) {
  if (runs.size() > maxRuns) {
    // With 61 runs and a limit of 60, one run is folded: the first, which is the oldest.
    const std::size_t folded = runs.size() - maxRuns;
    for (std::size_t i = 0; i < folded; ++i) {
      const Run& run = runs[i];
      const std::int64_t day = DayOf(run.startedAt);
      // Runs are folded oldest first, so a run's day is the last summary's or a newer one, but a
      // clock turned back can bring an older day: its summary is then looked for.
      auto found = std::find_if(days.rbegin(), days.rend(),
                                [&](const Day& d) { return d.day == day && d.chapter == run.chapter; });
      Day* summary = found != days.rend() ? &*found : nullptr;
      if (!summary) {
        // Inserting before the first greater pair keeps the days strictly ascending by day and
        // chapter, as Read demands. With chapters 0 and 2 present for a day, chapter 1 goes
        // between them.
        auto at = std::find_if(days.begin(), days.end(),
                               [&](const Day& d) { return std::tie(d.day, d.chapter) > std::tie(day, run.chapter); });
        // The insertion may move the vector's elements, so the pointer comes from the returned
        // iterator and is not kept beyond this run.
        summary = &*days.insert(at, Day{day, run.chapter});
      }
      summary->runs += 1;
      summary->failedRuns += run.failed ? 1 : 0;
      summary->levels += run.levelsCompleted;
      summary->bestScore = std::max(summary->bestScore, run.score);
      summary->totalScore += run.score;
      // Remembers the highest id folded, so NextRunId stays above it even when no full run is
      // left.
      lastFoldedId = std::max(lastFoldedId, run.id);
    }
    // Erased together after the loop, so the indexes used in it stay valid.
    runs.erase(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(folded));
  }
  if (days.size() > MAX_DAYS)
    days.erase(days.begin(), days.begin() + static_cast<std::ptrdiff_t>(days.size() - MAX_DAYS));
}

std::string PlayHistory::Write() const {
  std::string out = std::string(HEADER) + "\n";
  std::string line;
  fmt::format_to(std::back_inserter(line), "N {}", lastFoldedId);
  Seal(out, line);
  for (const Day& day : days) {
    fmt::format_to(std::back_inserter(line), "D {} {} {} {} {} {} {}", day.day, day.chapter, day.runs, day.failedRuns,
                   day.levels, day.bestScore, day.totalScore);
    Seal(out, line);
  }
  for (const Run& run : runs) {
    // The number of levels comes before them, telling the reader how many "L" groups to expect on
    // the line.
    fmt::format_to(std::back_inserter(line), "R {} {} {} {} {} {} {}", run.id, run.startedAt, run.chapter,
                   run.levelsCompleted, run.score, run.failed ? 1 : 0, run.levels.size());
    for (const Level& level : run.levels) {
      fmt::format_to(std::back_inserter(line), " L {} ", level.failed ? 1 : 0);
      AppendList(line, level.numbers);
      line += ' ';
      AppendList(line, level.tapMs);
      line += ' ';
      AppendList(line, level.points);
    }
    Seal(out, line);
  }
  return out;
}

// All or nothing: records are collected in a local history that reaches the result only after the
// last line has passed. The first bad line ends the reading with its number and a reason.
PlayHistory::ReadResult PlayHistory::Read(std::string_view text) {
  ReadResult result;
  PlayHistory history;
  std::size_t number = 0;
  auto fail = [&](std::string error) {
    result.error = std::move(error);
    result.line = number;
    return result;
  };
  bool sawFolded = false;
  for (std::size_t at = 0; at < text.size();) {
    ++number;
    const std::size_t end = text.find('\n', at);
    // Each line is written with its newline, so a missing one shows that the text was cut off,
    // even if the rest looks complete.
    if (end == std::string_view::npos) return fail("the last line is cut short");
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (number == 1) {
      if (line != HEADER) return fail("it does not begin with \"" + std::string(HEADER) + "\"");
      continue;
    }
    const std::size_t mark = line.rfind(" #");
    std::uint32_t sum = 0;
    // A line without the mark gives an empty sum, which the length test below refuses.
    const std::string_view sumText = mark == std::string_view::npos ? std::string_view() : line.substr(mark + 2);
    const auto [sumEnd, sumError] = std::from_chars(sumText.data(), sumText.data() + sumText.size(), sum, 16);
    bool matches = Checksum(line.substr(0, mark)) == sum;
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Fuzzing builds accept a wrong sum, so that generated input gets through to the record
    // parsers; the sum must still be eight hexadecimal digits.
    matches = true;
#endif
    if (sumText.size() != 8 || sumError != std::errc() || sumEnd != sumText.data() + sumText.size() || !matches)
      return fail("its checksum does not match");
    Fields fields(line.substr(0, mark));
    std::string_view kind;
    fields.Next(kind);
    // The "N" record may appear once at most and only before the days and runs; without it the
    // last folded id stays 0.
    if (kind == "N" && !sawFolded && history.days.empty() && history.runs.empty()) {
      if (!fields.Number<std::int64_t>(history.lastFoldedId, 0, MAX_TIME) || !fields.AtEnd())
        return fail("a bad count of folded runs");
      sawFolded = true;
    } else if (kind == "D" && history.runs.empty()) {
      Day day;
      if (!ReadDay(fields, day)) return fail("a bad day summary");
      // Equal pairs are refused as well, so there is at most one summary for a day and chapter.
      if (!history.days.empty() &&
          std::tie(day.day, day.chapter) <= std::tie(history.days.back().day, history.days.back().chapter))
        return fail("a day summary out of order");
      if (history.days.size() == MAX_DAYS) return fail("too many day summaries");
      history.days.push_back(day);
    } else if (kind == "R") {
      Run run;
      if (!ReadRun(fields, run)) return fail("a bad run");
      // The first run is compared with the last folded id: after "N 40" it must have id 41 or
      // higher, and each later run must exceed the one before it.
      const std::int64_t previous = history.runs.empty() ? history.lastFoldedId : history.runs.back().id;
      if (run.id <= previous) return fail("a run out of order");
      if (history.runs.size() == MAX_RUNS) return fail("too many runs");
      history.runs.push_back(std::move(run));
    } else {
      return fail("a record of no known kind, or out of place");
    }
  }
  // Only a text without a single line counts as empty; the header alone is read as a valid history
  // with no runs.
  if (number == 0) return fail("it is empty");
  result.history = std::move(history);
  return result;
}
