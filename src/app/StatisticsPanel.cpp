/*
 * Builds the statistics panel's object tree once and hands the parts that change to two
 * components. PanelStatistics receives the texts, charts, containers and buttons it works with,
 * while StatisticsLayout receives the rectangles it must place. The summary, chart blocks, empty
 * notice and close button therefore get no final position here; offsets inside each block are
 * fixed. Fixed wording goes through Caption with a string key, and labels without one are kept as
 * pointers in the panel.
 */
#include "app/StatisticsPanel.h"

#include "app/ScreenParts.h"
#include "app/StatisticsLayout.h"
#include "engine/ui/BarChart.h"
#include "engine/ui/LineChart.h"
#include "game/screens/PanelStatistics.h"

using namespace ScreenParts;

namespace {

constexpr Color LINE{0.96f, 0.78f, 0.52f, 1};  // the hazelnut's warm light, as the counter's
constexpr Color BAR{0.62f, 0.62f, 0.98f, 1};   // the accent lifted for a dark card
constexpr Color AXIS{1, 1, 1, 0.3f};
// Text sizes are in the card's design units and shrink with it: at a card scale of 0.87, 40 is
// drawn as about 35.
constexpr float CHART_TEXT = 40;
constexpr float AXIS_TEXT = 36;  // 12 sp on a 360 dp phone: the smallest text

// What the caller still needs once a block is built: the rectangle for the layout, the parent for
// the chart, and the label for the largest value.
struct ChartBlock {
  RectTransform* block = nullptr;
  Transform* plot = nullptr;
  Text* top = nullptr;
};

// A chart's block: its title and largest value above the plot, what the horizontal axis counts
// below it.
ChartBlock Block(Scene& scene, const char* name, Transform* parent, const char* titleKey, const char* axisKey) {
  // The block's own rectangle is left unset, since StatisticsLayout gives it BLOCK_WIDTH by CHART.
  // The contents must fit that height of 310: the plot runs from 64 to 254 and the caption from
  // 262 to 306.
  ChartBlock chart;
  GameObject* block = Node(scene, name, parent);
  chart.block = block->rectTransform();
  constexpr float WIDTH = StatisticsLayout::BLOCK_WIDTH;
  // The title spans -460 to 190 and the value label 200 to 460, which leaves 10 units between
  // them, so a long title cannot use the value's room.
  Text* title = LabelAt(scene, "Title", block->transform(), {WIDTH - 270, 56}, -135, 0, CHART_TEXT, Color::White(),
                        FontStyle::Bold);
  title->alignment = TextAnchor::MiddleLeft;
  Caption(title, titleKey);
  chart.top = LabelAt(scene, "Top", block->transform(), {260, 56}, WIDTH / 2 - 130, 0, AXIS_TEXT, Look::NUT_TEXT);
  chart.top->alignment = TextAnchor::MiddleRight;
  GameObject* plot = Node(scene, "Plot", block->transform());
  FromTop(plot, {WIDTH, 190}, 0, 64);
  GameObject* axis = Node(scene, "Axis", plot->transform());
  // Anchored and pivoted at the bottom centre, the axis is a 3-unit line standing on the plot's
  // lower edge.
  axis->rectTransform()->Place({0.5f, 0}, {WIDTH, 3}, {0, 0}, {0.5f, 0});
  AddImage(axis, nullptr, AXIS)->raycastTarget = false;
  chart.plot = plot->transform();
  Text* caption = LabelAt(scene, "AxisCaption", block->transform(), {WIDTH, 44}, 0, 262, AXIS_TEXT, Look::TEXT_MUTED);
  Caption(caption, axisKey);
  return chart;
}

// The chart gets an object of its own beside the axis, filling the plot but for 6 units, so its
// component draws in a rectangle separate from the axis image.
GameObject* ChartArea(Scene& scene, Transform* plot) {
  GameObject* area = Node(scene, "Chart", plot);
  area->rectTransform()->Stretch(0, 6, 0, 0);
  return area;
}

}  // namespace

void BuildStatistics(Scene& scene, RectTransform* ui, Transform* buttonRow) {
  GameObject* root = Node(scene, "PanelStatistics", ui);
  root->rectTransform()->Stretch();
  auto* panel = root->AddComponent<PanelStatistics>();
  GameObject* container = Node(scene, "mainContainer", root->transform());
  container->rectTransform()->Stretch();
  panel->mainContainer = container;
  GameObject* backdrop = Node(scene, "Backdrop", container->transform());
  // Negative insets push the dimming 4000 units past each edge of `ui`, so it also covers what
  // lies outside that rectangle.
  backdrop->rectTransform()->Stretch(-4000, -4000, -4000, -4000);
  AddImage(backdrop, nullptr, Look::DIM);
  // The screens' rectangle already leaves the banner's strip.
  GameObject* room = Node(scene, "Room", container->transform());
  room->rectTransform()->Stretch();
  GameObject* cardObject = Node(scene, "Card", room->transform());
  // A starting size only: StatisticsLayout replaces it with 1000x1840 or 1960x1180.
  cardObject->rectTransform()->Place({0.5f, 0.5f}, {1000, 1700});
  AddSliced(cardObject, Art("Images/panel_back"), Look::CARD);
  Transform* card = cardObject->transform();
  // The layout sits on the room but measures the card's parent, so the card must stay a direct
  // child of this room. While `card` is null OnLayout returns at once; the remaining pointers are
  // filled in further down.
  auto* layout = room->AddComponent<StatisticsLayout>();
  layout->card = cardObject->rectTransform();

  Text* title = Label(scene, "textTitle", card, Look::TITLE, Color::White(), FontStyle::Bold);
  title->rectTransform()->Place({0.5f, 1}, {800, 100}, {0, -36}, {0.5f, 1});
  Caption(title, "STATS_TITLE");
  GameObject* chapterRow = Node(scene, "ChapterRow", card);
  // From 140 down, 110 high, the row ends at 250, exactly StatisticsLayout::HEADER, where the
  // blocks begin.
  chapterRow->rectTransform()->Place({0.5f, 1}, {760, 110}, {0, -140}, {0.5f, 1});
  panel->buttonPrevious =
      RoundButton(scene, "TappedPreviousChapter", chapterRow->transform(), Art("Images/icon_forward"), 110, panel,
                  [panel] { panel->TappedPreviousChapter(); });
  // An offset of half the button's 110 units puts its outer edge on the row's edge; the next
  // button mirrors this.
  panel->buttonPrevious->rectTransform()->Place({0, 0.5f}, {110, 110}, {55, 0});
  // The forward arrow turned round points back.
  panel->buttonPrevious->transform()->localScale({-1, 1, 1});
  panel->buttonNext = RoundButton(scene, "TappedNextChapter", chapterRow->transform(), Art("Images/icon_forward"), 110,
                                  panel, [panel] { panel->TappedNextChapter(); });
  panel->buttonNext->rectTransform()->Place({1, 0.5f}, {110, 110}, {-55, 0});
  panel->textChapter =
      Label(scene, "textChapter", chapterRow->transform(), Look::BODY, Look::NUT_TEXT, FontStyle::Bold);
  // 130 on each side clears the 110-unit buttons by 20 and leaves the chapter's name 500 of the
  // row's 760 units.
  panel->textChapter->rectTransform()->Stretch(130, 0, 130, 0);

  GameObject* summary = Node(scene, "Summary", card);
  layout->summary = summary->rectTransform();
  constexpr float WIDTH = StatisticsLayout::BLOCK_WIDTH;
  // Two tiles: what is counted, small, over its value, large.
  const auto tile = [&](const char* name, const char* key, float x) {
    // Each tile is 440 wide and centred at -230 or 230, so the two stay 20 units apart.
    Text* label =
        LabelAt(scene, "Label", summary->transform(), {WIDTH / 2 - 20, 48}, x, 0, CHART_TEXT, Look::TEXT_MUTED);
    Caption(label, key);
    return LabelAt(scene, name, summary->transform(), {WIDTH / 2 - 20, 76}, x, 46, Look::TITLE, Color::White(),
                   FontStyle::Bold);
  };
  panel->textBestScore = tile("textBestScore", "STATS_BEST_SCORE", -WIDTH / 4);
  panel->textBestLevel = tile("textBestLevel", "STATS_BEST_LEVEL", WIDTH / 4);
  panel->textRuns = LabelAt(scene, "textRuns", summary->transform(), {WIDTH, 50}, 0, 128, CHART_TEXT, Look::TEXT_MUTED);
  GameObject* lastRuns = Node(scene, "LastRuns", summary->transform());
  // Stretched over the whole summary, so the offsets of the title and rows still count from the
  // summary's top.
  lastRuns->rectTransform()->Stretch();
  panel->containerLastRuns = lastRuns;
  Text* lastTitle =
      LabelAt(scene, "Title", lastRuns->transform(), {WIDTH, 50}, 0, 184, CHART_TEXT, Look::NUT_TEXT, FontStyle::Bold);
  lastTitle->alignment = TextAnchor::MiddleLeft;
  Caption(lastTitle, "STATS_LAST_RUNS");
  // Rows start at 232 and step by 42. Five of them end at 232 + 4 * 42 + 46 = 446, inside
  // SUMMARY's 450; a sixth would run into the block below in one column.
  for (std::size_t i = 0; i < PanelStatistics::LAST_RUNS; ++i) {
    Text* row = LabelAt(scene, "textLastRun", lastRuns->transform(), {WIDTH - 20, 46}, 10,
                        232 + 42 * static_cast<float>(i), AXIS_TEXT, Color::White());
    row->alignment = TextAnchor::MiddleLeft;
    panel->textLastRuns[i] = row;
  }

  GameObject* charts = Node(scene, "Charts", card);
  // Filling the card gives the chart blocks the same origin as the card's direct children, which
  // StatisticsLayout relies on when it places both with the same offsets.
  charts->rectTransform()->Stretch();
  panel->containerCharts = charts;
  const ChartBlock scores = Block(scene, "ScorePerRun", charts->transform(), "STATS_SCORE_PER_RUN", "STATS_AXIS_RUNS");
  panel->chartScores = ChartArea(scene, scores.plot)->AddComponent<LineChart>();
  panel->chartScores->lineColor = LINE;
  panel->chartScores->pointColor = Color::White();
  panel->chartScores->lineWidth = 6;
  panel->chartScores->pointSize = 16;
  panel->textScoresTop = scores.top;
  const ChartBlock levels =
      Block(scene, "TapTimePerLevel", charts->transform(), "STATS_MEAN_TAP_TIME", "STATS_AXIS_LEVELS");
  panel->chartLevelTimes = ChartArea(scene, levels.plot)->AddComponent<BarChart>();
  panel->chartLevelTimes->barColor = BAR;
  panel->chartLevelTimes->minHeight = 4;
  panel->textLevelTimesTop = levels.top;
  const ChartBlock spread = Block(scene, "TapTimeSpread", charts->transform(), "STATS_TAP_TIMES", "STATS_AXIS_SECONDS");
  panel->chartTapSpread = ChartArea(scene, spread.plot)->AddComponent<BarChart>();
  panel->chartTapSpread->barColor = LINE;
  panel->chartTapSpread->gap = 0.15f;
  panel->chartTapSpread->minHeight = 4;
  panel->textTapSpreadTop = spread.top;
  // The order decides the place: in two columns the first chart goes under the summary and the
  // other two fill the right column.
  layout->charts[0] = scores.block;
  layout->charts[1] = levels.block;
  layout->charts[2] = spread.block;

  GameObject* empty = Node(scene, "Empty", card);
  layout->empty = empty->rectTransform();
  panel->containerEmpty = empty;
  // What to do, near the top of the room the charts would take, under the panel's own pictogram.
  Image* pictogram = Picture(scene, "Pictogram", empty->transform(), Art("Images/button_stats"), {200, 200}, 0, 60,
                             Color{1, 1, 1, 0.85f});
  pictogram->raycastTarget = false;
  Text* hint = LabelAt(scene, "textEmpty", empty->transform(), {StatisticsLayout::BLOCK_WIDTH - 80, 300}, 0, 290,
                       Look::BODY, Look::TEXT_MUTED);
  Caption(hint, "STATS_EMPTY");

  // The zero offsets are placeholders, as the layout moves the button into the footer. The size
  // has to match the 460x130 that StatisticsLayout sets again there.
  Button* close = Pill(scene, "TappedClose", card, {460, 130}, 0, 0, ACCENT_BUTTON, "STATS_CLOSE", panel,
                       [panel] { panel->TappedClose(); });
  layout->close = close->rectTransform();

  // The one part built outside the panel's own tree: it goes into the caller's row and calls the
  // panel through the captured pointer.
  RoundButton(scene, "TappedStatistics", buttonRow, Art("Images/button_stats"), Style::BAR_BUTTON, panel,
              [panel] { panel->TappedStatistics(); });
}
