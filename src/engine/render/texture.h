// A picture that can be drawn. It is shared by its users and freed with the last of them. Nothing is decoded or sent
// to the graphics device until the texture is first drawn or read.
//
// So that a large picture holds up no frame, the screen has its pictures decoded a share at a time: a frame decodes
// them, the smallest first, for what is left of a millisecond of work, and a picture is drawn clear until
// it is complete.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/pixels.h"

namespace tidemates {

class PixelReader;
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

  // Whether Bind would draw the picture: it is on the device, decoded, or not to be read from a file.
  bool IsDecoded() const;
  // Decodes the whole picture now, if it is not on the device, so that the next Bind only hands the pixels to it.
  void Decode();
  // For a drawing of the screen: a picture in a file that is not decoded waits for DecodeRequestedPictures, for as long
  // as the latest drawing asks for it, and Bind draws it clear until then. Pixels in memory are made ready at once.
  void Request();
  // For the renderer: makes this the texture of the active unit, or what is drawn into.
  void Bind();
  void BindAsTarget();

 private:
  // Where the pixels come from, a file or pixels in memory, and the part of them that is this texture. A target or a
  // field has neither.
  struct Source {
    std::shared_ptr<const std::string> file;
    std::shared_ptr<const Pixels> pixels;
    PixelRect area;
    explicit operator bool() const { return file || pixels; }
  };

  friend bool DecodeRequestedPictures();

  Texture(PixelSize size, std::string name, Source source);
  static TexturePtr Create(PixelSize size, std::string name, Source source);
  // Decodes about `pixels` more of the file; true once the picture is decoded. A damaged one becomes a single clear
  // pixel.
  bool DecodeSome(std::int64_t pixels);
  std::int64_t PixelsLeft() const;
  void StopWaiting();
  void Upload();

  PixelSize size_;
  std::string name_;
  Source source_;
  std::vector<std::uint8_t> field_;
  // Premultiplied, to be handed to the device: filtering premultiplied pixels keeps the colour of transparent ones from
  // bleeding into edges.
  std::optional<Pixels> decoded_;
  std::unique_ptr<PixelReader> reader_;
  bool waiting_ = false;
  // The frame of the latest drawing that asked for the picture.
  std::int64_t requested_in_ = 0;
  bool uploaded_ = false;
  unsigned handle_ = 0;
  unsigned framebuffer_ = 0;
};

// Spends what is left of this frame's share of decoding on the pictures that the latest drawing of the screen waits
// for, smallest first. True when one of them can now be drawn, and the screen should be drawn again.
bool DecodeRequestedPictures();
// How many pictures the latest drawing of the screen still waits for.
int WaitingPictureCount();
// For a frame whose screen is hidden under a cover: it may decode for longer.
void DecodeLongerThisFrame();

// Gives the device memory of dead textures back. A texture may die when there is no context, so it cannot do this.
void ReleaseDeadTextures();

// A software rasteriser compiles a program the first time it makes mip maps for a shape of picture, for some 60 ms in
// the frame that first shows one. Each call has it make one of those programs; called once a frame during the launch,
// it gives false once all are made.
bool PrepareMipMaps();

}  // namespace tidemates
