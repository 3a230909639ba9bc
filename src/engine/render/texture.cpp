#include "engine/render/texture.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "engine/assets/resources.h"
#include "engine/async/time.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/platform/platform.h"
#include "engine/render/pixel_reader.h"

namespace tidemates {
namespace {

int live_count = 0;

struct DeviceHandles {
  GLuint texture;
  GLuint framebuffer;
};

// Never destroyed, because static textures die after it would.
std::vector<DeviceHandles>& DeadHandles() {
  static auto& handles = *new std::vector<DeviceHandles>;
  return handles;
}

// A picture of this many pixels is a backdrop. It is never drawn much reduced, and mip maps would add a third to its
// memory and double the cost of its pixels.
constexpr int kBackdropPixels = 1'400'000;

// Which pictures the device holds. Beyond a budget, those that have not been drawn for longest leave it, to be decoded
// again if they come back: screens keep hidden pages and outfits alive.
class Residents {
 public:
  void NoteUse(Texture* texture) {
    if (std::exchange(frame_, Time::FrameCount()) != Time::FrameCount()) ++drawings_;
    last_used_[texture] = drawings_;
  }

  void Forget(Texture* texture) { last_used_.erase(texture); }

  // Null when all fit, or all are on the screen.
  Texture* TakeSurplus() {
    std::int64_t pixels = 0;
    for (const auto& [texture, used] : last_used_) pixels += texture->Width() * texture->Height();
    if (pixels <= kBudgetPixels) return nullptr;
    const auto oldest = std::ranges::min_element(last_used_, {}, [](const auto& entry) { return entry.second; });
    return oldest->second < drawings_ - 1 ? last_used_.extract(oldest).key() : nullptr;
  }

 private:
  static constexpr std::int64_t kBudgetPixels = 5'000'000;

  std::unordered_map<Texture*, std::int64_t> last_used_;
  // Counts the frames that drew, so that nothing ages on a still screen.
  std::int64_t drawings_ = 0;
  std::int64_t frame_ = -1;
};

// Never destroyed, like the dead handles.
Residents& OnDevice() {
  static auto& residents = *new Residents;
  return residents;
}

// Pictures are decoded until a frame has worked this long, a step at a time. A frame that has worked longer already
// takes no step, unless the frame before took none either, so that a picture still comes on a screen whose every frame
// is long.
constexpr Seconds kFrameWork = std::chrono::microseconds(1000);
// Under a cover a frame may work longer, still within the 2 ms that a frame may take before its GL calls.
constexpr Seconds kCoveredFrameWork = std::chrono::microseconds(1600);
// About a sixth of a millisecond.
constexpr std::int64_t kPixelsPerStep = 8'192;

// The pictures that the screen waits for, and how much this frame has decoded of them.
struct Requests {
  std::vector<Texture*> waiting;
  std::int64_t latest_drawing = -1;
  std::int64_t frame = -1;
  std::int64_t decoded_in_frame = 0;
  std::int64_t covered_frame = -1;
  std::int64_t last_step_frame = -1;

  bool MayDecode() {
    if (std::exchange(frame, Time::FrameCount()) != Time::FrameCount()) decoded_in_frame = 0;
    const Seconds share = covered_frame == Time::FrameCount() ? kCoveredFrameWork : kFrameWork;
    if (Time::FrameWork() < share) return true;
    return decoded_in_frame == 0 && last_step_frame < Time::FrameCount() - 1;
  }
};

// Never destroyed, like the dead handles.
Requests& Requested() {
  static auto& requests = *new Requests;
  return requests;
}

}  // namespace

bool DecodeRequestedPictures() {
  Requests& requests = Requested();
  std::erase_if(requests.waiting, [&](Texture* texture) {
    if (texture->requested_in_ == requests.latest_drawing) return false;
    texture->StopWaiting();
    return true;
  });
  bool decoded = false;
  while (!requests.waiting.empty() && requests.MayDecode()) {
    const auto next = std::ranges::min_element(requests.waiting, {}, &Texture::PixelsLeft);
    Texture& texture = **next;
    const std::int64_t before = texture.PixelsLeft();
    const bool complete = texture.DecodeSome(kPixelsPerStep);
    requests.last_step_frame = Time::FrameCount();
    requests.decoded_in_frame += std::max<std::int64_t>(before - texture.PixelsLeft(), 1);
    if (!complete) continue;
    texture.waiting_ = false;
    requests.waiting.erase(next);
    decoded = true;
  }
  return decoded;
}

int WaitingPictureCount() { return static_cast<int>(Requested().waiting.size()); }

void DecodeLongerThisFrame() { Requested().covered_frame = Time::FrameCount(); }

bool PrepareMipMaps() {
  // Square with sides of a power of two and not, taller and wider: the four programs the game's pictures needed.
  static constexpr std::array<PixelSize, 4> kShapes{{{64, 64}, {96, 96}, {64, 96}, {96, 64}}};
  static std::size_t prepared = 0;
  if (prepared == kShapes.size()) return false;
  Platform::Current().RequireGraphics();
  const PixelSize size = kShapes[prepared++];
  const Pixels pixels(size);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.Data().data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glDeleteTextures(1, &texture);
  return true;
}

void ReleaseDeadTextures() {
  for (const DeviceHandles& dead : std::exchange(DeadHandles(), {})) {
    glDeleteFramebuffers(1, &dead.framebuffer);
    glDeleteTextures(1, &dead.texture);
  }
}

Texture::Texture(PixelSize size, std::string name, Source source)
    : size_(size), name_(std::move(name)), source_(std::move(source)) {
  ++live_count;
}

Texture::~Texture() {
  --live_count;
  OnDevice().Forget(this);
  if (waiting_) std::erase(Requested().waiting, this);
  if (handle_ != 0) DeadHandles().push_back({handle_, framebuffer_});
}

TexturePtr Texture::Create(PixelSize size, std::string name, Source source) {
  if (size.width <= 0 || size.height <= 0 || size.width > Pixels::kMaxSide || size.height > Pixels::kMaxSide) {
    throw std::invalid_argument(fmt::format("a texture cannot be {} by {} pixels", size.width, size.height));
  }
  return TexturePtr(new Texture(size, std::move(name), std::move(source)));
}

TexturePtr Texture::Load(std::string_view path) {
  const std::optional<Resource> resource = Resources::Find(path, ResourceKind::Picture);
  return resource ? Load(*resource) : nullptr;
}

TexturePtr Texture::Load(const Resource& resource) {
  static std::unordered_map<std::string, std::weak_ptr<Texture>> loaded;
  std::weak_ptr<Texture>& known = loaded[resource.Identity()];
  if (TexturePtr texture = known.lock()) return texture;
  TexturePtr texture = FromFile(resource.Read(), resource.file);
  known = texture;
  return texture;
}

TexturePtr Texture::FromFile(std::string file, std::string name) {
  PixelSize size;
  try {
    size = Pixels::Measure(file);
  } catch (const std::runtime_error& error) {
    throw DataError(fmt::format("{}: {}", name, error.what()));
  }
  return Create(
      size, std::move(name),
      {.file = std::make_shared<const std::string>(std::move(file)), .area = {0, 0, size.width, size.height}});
}

TexturePtr Texture::FromPixels(Pixels pixels, std::string name) {
  const PixelSize size = pixels.Size();
  return Create(size, std::move(name),
                {.pixels = std::make_shared<const Pixels>(std::move(pixels)), .area = {0, 0, size.width, size.height}});
}

TexturePtr Texture::CreateTarget(PixelSize size) { return Create(size, "target", {}); }

TexturePtr Texture::CreateField(PixelSize size) {
  TexturePtr texture = Create(size, "field", {});
  texture->field_.resize(static_cast<std::size_t>(size.width) * size.height);
  return texture;
}

const TexturePtr& Texture::White() {
  static const TexturePtr texture = FromPixels(Pixels({1, 1}, {255, 255, 255, 255}), "white");
  return texture;
}

const TexturePtr& Texture::Black() {
  static const TexturePtr texture = FromPixels(Pixels({1, 1}, {0, 0, 0, 255}), "black");
  return texture;
}

const TexturePtr& Texture::Clear() {
  static const TexturePtr texture = FromPixels(Pixels({1, 1}), "clear");
  return texture;
}

int Texture::LiveCount() { return live_count; }

Pixels Texture::Read() {
  if (source_.file) {
    PixelReader reader(*source_.file, source_.area);
    while (!reader.Advance(std::numeric_limits<std::int64_t>::max())) continue;
    return reader.Take();
  }
  if (source_.pixels) {
    return source_.area.width == source_.pixels->Width() && source_.area.height == source_.pixels->Height()
               ? *source_.pixels
               : source_.pixels->Crop(source_.area);
  }
  Pixels pixels(size_);
  if (framebuffer_ == 0) return pixels;
  Platform::Current().RequireGraphics();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glReadPixels(0, 0, Width(), Height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.Data().data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  pixels.Unpremultiply();
  return pixels;
}

TexturePtr Texture::Copy(PixelRect area) {
  if (!source_) return FromPixels(Read().Crop(area), name_);
  if (area.x < 0 || area.y < 0 || area.x > Width() - area.width || area.y > Height() - area.height) {
    throw std::out_of_range(fmt::format("the area reaches outside the texture {}", name_));
  }
  Source part = source_;
  part.area = {source_.area.x + area.x, source_.area.y + area.y, area.width, area.height};
  return Create({area.width, area.height}, name_, std::move(part));
}

void Texture::WriteField(PixelRect area, std::span<const std::uint8_t> values) {
  for (int y = 0; y < area.height; ++y) {
    std::ranges::copy(values.subspan(y * area.width, area.width), &field_.at((area.y + y) * Width() + area.x));
  }
  uploaded_ = false;
}

bool Texture::IsDecoded() const { return !source_.file || uploaded_ || decoded_; }

bool Texture::DecodeSome(std::int64_t pixels) {
  try {
    if (!reader_) reader_ = std::make_unique<PixelReader>(*source_.file, source_.area, true);
    if (!reader_->Advance(pixels)) return false;
    decoded_ = reader_->Take();
  } catch (const std::exception& error) {
    Log::Error("Cannot draw {}: {}", name_, error.what());
    decoded_ = Pixels({1, 1});
  }
  reader_.reset();
  return true;
}

std::int64_t Texture::PixelsLeft() const {
  if (IsDecoded()) return 0;
  return reader_ ? reader_->PixelsLeft() : static_cast<std::int64_t>(Width()) * Height();
}

void Texture::StopWaiting() {
  waiting_ = false;
  reader_.reset();
}

void Texture::Decode() {
  if (uploaded_ || decoded_) return;
  if (source_.pixels) {
    decoded_ = Read();
    decoded_->Premultiply();
  } else if (source_.file) {
    while (!DecodeSome(std::numeric_limits<std::int64_t>::max())) continue;
    if (std::exchange(waiting_, false)) std::erase(Requested().waiting, this);
  }
}

void Texture::Request() {
  // Even a drawing whose pictures are all ready is the latest, and those it does not ask for wait no more.
  Requests& requests = Requested();
  requests.latest_drawing = Time::FrameCount();
  if (!source_.file) return Decode();
  if (IsDecoded()) return;
  requested_in_ = requests.latest_drawing;
  if (!std::exchange(waiting_, true)) requests.waiting.push_back(this);
}

void Texture::Bind() {
  if (waiting_) return Clear()->Bind();
  if (source_) OnDevice().NoteUse(this);
  while (Texture* surplus = uploaded_ ? nullptr : OnDevice().TakeSurplus()) {
    glDeleteTextures(1, &surplus->handle_);
    surplus->handle_ = 0;
    surplus->uploaded_ = false;
  }
  if (handle_ == 0) glGenTextures(1, &handle_);
  glBindTexture(GL_TEXTURE_2D, handle_);
  if (uploaded_) return;
  Decode();
  uploaded_ = true;
  Upload();
}

void Texture::Upload() {
  const bool mip_mapped = source_ && Width() * Height() < kBackdropPixels;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mip_mapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  if (!field_.empty()) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Width(), Height(), 0, GL_RED, GL_UNSIGNED_BYTE, field_.data());
    return;
  }
  const Pixels pixels = decoded_ ? std::move(*std::exchange(decoded_, std::nullopt)) : Pixels(size_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.Width(), pixels.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels.Data().data());
  if (mip_mapped) glGenerateMipmap(GL_TEXTURE_2D);
}

void Texture::BindAsTarget() {
  if (source_ || !field_.empty()) throw std::logic_error(fmt::format("the texture {} is not a target", name_));
  Bind();
  if (framebuffer_ == 0) glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, handle_, 0);
}

}  // namespace tidemates
