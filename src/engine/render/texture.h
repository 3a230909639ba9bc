// A picture that can be drawn. It is shared by its users and freed with the last of them. Nothing is decoded or sent
// to the graphics device until the texture is first drawn or read.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/pixels.h"

namespace tidemates {

class Texture;
struct Resource;
using TexturePtr = std::shared_ptr<Texture>;

class Texture {
 public:
  // The picture at a resource path, shared with whoever has it already; null when there is none.
  static TexturePtr Load(std::string_view path);
  static TexturePtr Load(const Resource& resource);
  // Takes the bytes of a PNG or JPEG file. Throws a `DataError` that names `name` for anything else.
  static TexturePtr FromFile(std::string file, std::string name = {});
  static TexturePtr FromPixels(Pixels pixels, std::string name = {});
  // A transparent texture for a Camera to draw into.
  static TexturePtr CreateTarget(PixelSize size);
  // A one-channel texture of zeros, filled piece by piece with WriteField.
  static TexturePtr CreateField(PixelSize size);
  static const TexturePtr& White();
  static const TexturePtr& Black();
  static const TexturePtr& Clear();
  // How many textures exist, for finding leaks.
  static int LiveCount();

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const std::string& Name() const { return name_; }
  PixelSize Size() const { return size_; }
  int Width() const { return size_.width; }
  int Height() const { return size_.height; }
  // False for a target, whose pixels have to be fetched from the device. Read and Copy work either way.
  bool IsReadable() const { return static_cast<bool>(source_); }

  // Throws when the picture turns out to be damaged.
  Pixels Read();
  // A new texture of a part of this one; costs nothing until it is drawn. Throws for an area outside the texture.
  TexturePtr Copy(PixelRect area);
  void WriteField(PixelRect area, std::span<const std::uint8_t> values);

  // Decodes the picture now, if it is not on the device, so that the next Bind only hands the pixels to it.
  void Decode();
  // For the renderer: makes this the texture of the active unit, or what is drawn into.
  void Bind();
  void BindAsTarget();

 private:
  using Source = std::function<Pixels()>;

  Texture(PixelSize size, std::string name, Source source);
  static TexturePtr Create(PixelSize size, std::string name, Source source);
  void Upload();
  // The premultiplied pixels to send; a single clear pixel for a damaged picture.
  Pixels Decoded() const;

  PixelSize size_;
  std::string name_;
  Source source_;
  std::vector<std::uint8_t> field_;
  std::optional<Pixels> decoded_;
  bool uploaded_ = false;
  unsigned handle_ = 0;
  unsigned framebuffer_ = 0;
};

// Gives the device memory of dead textures back. A texture may die when there is no context, so it cannot do this.
void ReleaseDeadTextures();

// A software rasteriser compiles a program the first time it makes mip maps for a shape of picture, for some 60 ms in
// the frame that first shows one. Each call has it make one of those programs; called once a frame during the launch,
// it gives false once all are made.
bool PrepareMipMaps();

}  // namespace tidemates
