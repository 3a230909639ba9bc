// What a frame of a busy screen costs before the GL calls.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/anim/tween.h"
#include "engine/scene/frame.h"
#include "engine/ui/effects.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/renderer.h"

namespace tidemates {
namespace {

// Five columns give 25 rows, since 125 / 5 = 25.
constexpr int kCards = 125;
constexpr int kColumns = 5;
constexpr int kIcons = 12;
constexpr Seconds kFrame = Seconds(1.0f / 60);

Ref<SceneObject> AddChild(const Ref<SceneObject>& parent, Vec2 position, Vec2 size) {
  const Ref<SceneObject> object = SceneObject::Create("Part", parent);
  object->SetAnchoredPosition(position);
  object->SetSize(size);
  return object;
}

Ref<Label> AddLabel(const Ref<SceneObject>& card, float y, std::string_view text) {
  const Ref<Label> label = AddChild(card, {16, y}, {100, 22})->AddComponent<Label>();
  label->SetFontSize(16);
  label->SetText(text);
  return label;
}

// 500 objects, all in view: 125 cards with a shadow, an icon and two labels each.
struct BusyScreen {
  BusyScreen() {
    root->AddComponent<Canvas>();
    std::vector<Sprite> icons;
    // Each icon has a texture of its own, so the cards do not all draw from one image. Cards share
    // them in turn: card 12 takes icon 0 again.
    for (int i = 0; i < kIcons; ++i) icons.emplace_back(Texture::FromPixels(Pixels({64, 64})));
    for (int i = 0; i < kCards; ++i) {
      // The grid is centred on the root: card 0 lies at (-280, -600), card 7 at (0, -550) and card
      // 124 at (280, 600).
      const Vec2 place(i % kColumns * 140 - 280, i / kColumns * 50 - 600);
      const Ref<SceneObject> card = cards.emplace_back(AddChild(root, place, {132, 46}));
      card->AddComponent<Image>()->SetRadius(12);
      card->AddComponent<Shadow>();
      AddChild(card, {-48, 0}, {32, 32})->AddComponent<Image>()->SetSprite(icons[i % kIcons]);
      AddLabel(card, 10, fmt::format("Episode {}", i + 1));
      // Each pass overwrites the last, so this ends as the lower label of the final card.
      counter = AddLabel(card, -10, fmt::format("<b>{}</b> gems", i * 7));
    }
  }
  ~BusyScreen() { DestroyImmediate(root); }

  Ref<SceneObject> root = SceneObject::Create("Screen");
  std::vector<Ref<SceneObject>> cards;
  Ref<Label> counter;
};

// Every card is tweened, and one label gets a new text each frame.
void BusyFrame(benchmark::State& state) {
  const BusyScreen screen;
  // The tweens loop without end so that every timed frame has work: a single run of 0.5 s would be
  // over after 30 frames of 1/60 s.
  for (const Ref<SceneObject>& card : screen.cards) ScaleTo(card, 0.9f, 0.5s).WithLoops(kLoopForever, LoopType::Yoyo);
  // It is declared outside the loop because the counters below read what the last frame left in
  // it.
  DrawList list;
  for (int frame = 0; [[maybe_unused]] auto iteration : state) {
    // The number is new in every frame, so the label never gets the text it already shows.
    screen.counter->SetText(std::to_string(++frame));
    RunFrame(kFrame);
    Renderer::BuildDrawList(DrawOrder::OfScreen(Renderer::ScreenSize()), {720, 1280}, list);
  }
  state.counters["draw_calls"] = static_cast<double>(list.Batches().size());
  state.counters["vertices"] = static_cast<double>(list.Vertices().size());
}
BENCHMARK(BusyFrame)->Unit(benchmark::kMillisecond);

// Nothing is tweened or rewritten here, so this is the cost of a frame at rest. The counter tells
// in how many frames the scene's revision moved all the same.
void StillFrame(benchmark::State& state) {
  const BusyScreen screen;
  // One untimed frame first, so that what follows from building the screen is not counted.
  RunFrame(kFrame);
  int changed = 0;
  for ([[maybe_unused]] auto iteration : state) {
    const std::uint64_t before = SceneRevision();
    RunFrame(kFrame);
    changed += SceneRevision() != before;
  }
  state.counters["frames_to_draw"] = changed;
}
BENCHMARK(StillFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tidemates
