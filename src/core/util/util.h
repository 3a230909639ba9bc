// Small helpers that every part of the game shares.
#pragma once

#include <algorithm>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/random.h"
#include "engine/base/ref.h"

namespace tidemates {

class SceneObject;
class Sprite;
enum class AvatarDress;
enum class AvatarExpresion;
enum class ClosetSection;

namespace Core::Util {

// "1,235", or "1,234.50" with decimals.
std::string NumberToString(double value, bool decimals = false);
// Empty outside 1 to 3999.
std::string NumberToRoman(int number);
std::string MakeFirstLetterUpperCase(std::string_view input);
// The database takes no '.' in a key: "daywear.3" is stored as "daywear@3".
std::string ToFirebaseKey(std::string_view item);
// Percent-encoded, a blank as "%20".
std::string MyEscapeURL(std::string_view url);

// Upper-case hexadecimal.
std::string calcMD5(std::string_view data);
// Of a text or bytes resource; none when it is missing.
std::optional<std::string> calcFileMD5(std::string_view full_path);

// Version 2.3.4 is 234; 0 for one that does not read.
int GetGameVersion();
int VersionNumber(std::string_view version);

// By name, in any case. An unknown one is IDLE, with a warning, or SWIMWEAR.
AvatarExpresion StringToExpression(std::string_view expression);
AvatarDress StringToAvatarDress(std::string_view clothing);
// Unlike `ToClosetSection` and `ToAvatarDress`, these take nude and wet for swimwear.
ClosetSection AvatarDressToClosetSection(AvatarDress dress);
AvatarDress DressTypeBySection(ClosetSection section);

// A cast member's photo; none, with a warning, when the book has none.
Sprite LoadTidematePIC(std::string_view book_key, std::string_view name);
Sprite LoadTidematePhotoFromPersistentData(std::string_view book_key, std::string_view file_name);

// Destroys the other children at the end of the frame.
void DeleteChilds(const Ref<SceneObject>& parent, const Ref<SceneObject>& keep_template1 = nullptr,
                  const Ref<SceneObject>& keep_template2 = nullptr);
// Anchors, position, rotation, scale and size, but not the pivot.
void CopyRect(const Ref<SceneObject>& dest, const Ref<SceneObject>& src);

// Signs out, and removes the player's files, downloads and preferences from the device, all in one commit: a stop
// leaves either all of them or none. What `before_commit` writes joins that commit.
void DeleteLocalData(const Action& before_commit = {});

inline glm::vec3 NewVector3(float x, float y, float z) { return {x, y, z}; }

// Unlike std::clamp it allows min > max, which gives max.
template <class T>
T Clamp(T value, T min, T max) {
  return std::min(std::max(value, min), max);
}

// Ten random swaps: a long list is only partly shuffled.
template <class T>
void Shuffle(std::vector<T>& list) {
  constexpr int kSwaps = 10;
  const int count = static_cast<int>(list.size());
  if (count < 2) return;
  for (int swap = 0; swap < kSwaps; ++swap) {
    const int first = Random::Int(0, count);
    const int second = Random::Int(0, count);
    std::swap(list[first], list[second]);
  }
}

// A default value when `index` is out of range.
template <class List>
typename List::value_type TryGetValue(const List& list, int index) {
  return index >= 0 && std::cmp_less(index, list.size()) ? list[index] : typename List::value_type();
}

}  // namespace Core::Util
}  // namespace tidemates
