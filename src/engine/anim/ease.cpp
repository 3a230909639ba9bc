/*
 * Maps time to progress in two ways: by the formula of a named ease, or by keys read from text.
 * ParseKeys splits the text and checks the keys, FindSpan places a time between two of them, and
 * Curve blends the values of those two. The keys must stay sorted by time, since FindSpan searches
 * them by halves.
 */
#include "engine/anim/ease.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/base/strings.h"

namespace tidemates {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas that meet at 1: at t = 1 / 2.75 the first gives 1, and the second gives 0.25 +
// 0.75. `floor` is the lowest point of an arc, reached at `middle`.
float BounceOut(float t) {
  const auto arc = [t](float middle, float floor) { return 7.5625f * (t - middle) * (t - middle) + floor; };
  if (t < 1 / 2.75f) return arc(0, 0);
  if (t < 2 / 2.75f) return arc(1.5f / 2.75f, 0.75f);
  if (t < 2.5f / 2.75f) return arc(2.25f / 2.75f, 0.9375f);
  return arc(2.625f / 2.75f, 0.984375f);
}

// The "in" form of each family, in the order of `Ease`. The other two forms are its mirror images.
constexpr std::array<float (*)(float), 10> kFamilies{
    [](float t) { return 1 - std::cos(t * kPi / 2); },
    [](float t) { return t * t; },
    [](float t) { return t * t * t; },
    [](float t) { return t * t * t * t; },
    [](float t) { return t * t * t * t * t; },
    [](float t) { return std::exp2(10 * (t - 1)); },
    [](float t) { return 1 - std::sqrt(1 - t * t); },
    [](float t) { return std::exp2(10 * (t - 1)) * std::cos((t - 1) * 2 * kPi / 0.3f); },
    [](float t) { return t * t * (2.70158f * t - 1.70158f); },
    [](float t) { return 1 - BounceOut(1 - t); },
};

KeyText ParseKey(std::string_view text, Ease default_ease) {
  KeyText key{0, Trim(text), default_ease};
  if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
    const std::optional<double> time = ParseDouble(text.substr(0, colon));
    if (!time || *time < 0) throw DataError(fmt::format("the key \"{}\" does not begin with a time", key.value));
    key.time = static_cast<float>(*time);
    key.value = Trim(text.substr(colon + 1));
  }
  // The last word is cut off only if it names an ease, so a value with a blank in it, such as "10
  // 20", stays whole.
  if (const std::size_t blank = key.value.rfind(' '); blank != std::string::npos) {
    if (const std::optional<Ease> ease = ParseEnum<Ease>(key.value.substr(blank + 1))) {
      key.ease = *ease;
      key.value = Trim(key.value.substr(0, blank));
    }
  }
  return key;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // The ends return early because some formulas miss them: InExpo would give 2^-10 at 0.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  if (ease == Ease::Linear) return t;
  if (ease == Ease::Step) return 0;
  // OutCubic has index 7, so family 2 and form 1, and gives 1 - 0.125 = 0.875 at 0.5. Step would
  // have index 30, past the end of the table, so it has to return before this.
  const int index = static_cast<int>(ease) - static_cast<int>(Ease::InSine);
  const auto in = kFamilies.at(index / 3);
  if (index % 3 == 0) return in(t);
  if (index % 3 == 1) return 1 - in(1 - t);
  return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

std::vector<KeyText> ParseKeys(std::string_view text, Ease default_ease) {
  std::vector<KeyText> keys;
  for (const std::string& part : Split(text, ';')) {
    if (!IsBlank(part)) keys.push_back(ParseKey(part, default_ease));
  }
  // Equal times pass, which lets a curve jump.
  if (keys.empty() || !std::ranges::is_sorted(keys, {}, &KeyText::time)) {
    throw DataError(fmt::format("expected keys in order of time, found \"{}\"", text));
  }
  return keys;
}

KeySpan FindSpan(const std::vector<KeyText>& keys, float time) {
  // The first key later than `time`, so the divisor below is above 0. With "0: 0; 0.6: 1.1
  // OutCubic", time 0.3 is halfway, and the weight is 0.875.
  const std::size_t next = std::ranges::upper_bound(keys, time, {}, &KeyText::time) - keys.begin();
  if (next == 0) return {};
  const std::size_t last = next - 1;
  if (next == keys.size()) return {last, last, 0};
  return {last, next, Evaluate(keys[next].ease, (time - keys[last].time) / (keys[next].time - keys[last].time))};
}

Curve Curve::Parse(std::string_view text) {
  if (const std::optional<Ease> ease = ParseEnum<Ease>(text, Case::Ignore)) return *ease;
  Curve curve;
  curve.keys_ = ParseKeys(text);
  for (const KeyText& key : curve.keys_) curve.values_.push_back(static_cast<float>(codec::ReadNumber(key.value)));
  return curve;
}

float Curve::Evaluate(float time) const {
  // A curve without keys is a plain ease.
  if (keys_.empty()) return tidemates::Evaluate(ease_, time);
  const KeySpan span = FindSpan(keys_, time);
  return std::lerp(values_[span.from], values_[span.to], span.weight);
}

}  // namespace tidemates
