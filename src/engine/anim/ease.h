// Eases and key-frame curves: how a motion's progress follows time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/codec.h"

namespace tidemates {

// clang-format off
enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  Step,  // holds the start until the very end
};
// clang-format on
ENUM_NAMES(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InQuart,
           OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo, InCirc, OutCirc, InOutCirc,
           InElastic, OutElastic, InOutElastic, InBack, OutBack, InOutBack, InBounce, OutBounce, InOutBounce, Step)

// Progress at time `t`, which is clamped from 0 to 1. Exact at both ends; back and elastic overshoot between them.
float Evaluate(Ease ease, float t);

// One key of a key-frame text, with its value not yet read.
struct KeyText {
  float time = 0;
  std::string value;
  Ease ease = Ease::Linear;  // leads into this key
};

// Reads "time: value [ease]; ...", such as "0: 0; 0.6: 1.1 OutCubic; 1: 1". A lone value is one key at time 0. Throws
// `DataError`.
std::vector<KeyText> ParseKeys(std::string_view text, Ease default_ease = Ease::Linear);

// Where a time falls among keys: `weight` of the way from one to the next. Beyond the keys both are the nearest one.
struct KeySpan {
  std::size_t from = 0;
  std::size_t to = 0;
  float weight = 0;
};
// `keys` is not empty.
KeySpan FindSpan(const std::vector<KeyText>& keys, float time);

// A number over time. As a field it is written as keys, or as the name of an ease.
class Curve {
 public:
  // The ease from (0, 0) to (1, 1).
  Curve(Ease ease = Ease::Linear) : ease_(ease) {}
  // Throws `DataError`.
  static Curve Parse(std::string_view text);

  // Holds the first and the last value beyond the keys.
  float Evaluate(float time) const;

 private:
  Ease ease_;
  std::vector<KeyText> keys_;
  std::vector<float> values_;
};

template <>
struct Codec<Curve> {
  static void Read(const Json& json, Curve& curve, const ReadContext&) { curve = Curve::Parse(codec::ReadText(json)); }
};

}  // namespace tidemates
