// A Shader compiled for the device, inside the code that every draw shares: shapes, glyphs, tint and masks.
#pragma once

#include <string>
#include <vector>

#include "engine/render/shader.h"

namespace tidemates {

struct Program {
  // Choosing among textures and masking cost every pixel, so a batch that needs neither gets a program without.
  struct Features {
    bool many_textures = false;
    bool masks = false;
    auto operator<=>(const Features&) const = default;
  };

  struct ColorSlot {
    std::string name;
    int location;
  };

  // Compiles on first use. A shader that does not compile is logged once and drawn as the default one.
  static const Program& For(const Shader& shader, Features features);

  // Texture units: a batch's textures come first, then its masks', then the material's slots.
  static const int kFirstMaskUnit;
  static const int kFirstSlotUnit;

  unsigned handle = 0;
  int view = -1;
  int mask_count = -1;
  int mask_space = -1;
  int mask_shape = -1;
  int mask_uv = -1;
  std::vector<std::string> texture_slots;
  std::vector<ColorSlot> color_slots;
};

}  // namespace tidemates
