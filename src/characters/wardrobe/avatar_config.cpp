/*
 * Works out which items a closet section offers for one skin tone, including those that an episode
 * adds. AvatarConfig::GetSkin comes first: it picks the tone and links it to its set-up, through
 * which the shared lists and the episode windows are reached. A section then takes its list either
 * from the tone or from the shared props, and GetForEpisode extends a copy, so the configured
 * lists stay as they were loaded.
 */
#include "characters/wardrobe/avatar_config.h"

#include <algorithm>

#include "characters/wardrobe/wardrobe_keys.h"
#include "core/app/app.h"
#include "core/state/game.h"
#include "engine/base/strings.h"
#include "story/player/narrative_canvas.h"

namespace tidemates {
namespace {

constexpr int kOpenEnded = 999;

// The sections whose options depend on the skin tone.
constexpr std::pair<ClosetSection, std::optional<ClosetOptions> SkinConfig::*> kOwnLists[] = {
    {ClosetSection::eyes, &SkinConfig::eyes},
    {ClosetSection::eyebrow, &SkinConfig::eyebrow},
    {ClosetSection::hair, &SkinConfig::hair},
    {ClosetSection::tint, &SkinConfig::tint},
    {ClosetSection::iris, &SkinConfig::iris},
    {ClosetSection::mouth, &SkinConfig::mouth},
    {ClosetSection::lipstick, &SkinConfig::lipstick},
    {ClosetSection::nose, &SkinConfig::nose},
    {ClosetSection::piercing, &SkinConfig::piercing},
    {ClosetSection::glasses, &SkinConfig::glasses},
    {ClosetSection::tattooarm, &SkinConfig::tattooarm},
    {ClosetSection::tattootorso, &SkinConfig::tattootorso},
    {ClosetSection::tattoolegs, &SkinConfig::tattoolegs},
};

const std::vector<std::string>* EntryOf(const std::map<std::string, std::vector<std::string>>& table,
                                        ClosetSection section) {
  const auto entry = table.find(std::string(EnumName(section)));
  return entry != table.end() ? &entry->second : nullptr;
}

// An open canvas decides when it plays this very book; otherwise the game state tells the episode.
int EpisodeInPlay(std::string_view book_key) {
  const NarrativeCanvasParams& playing = NarrativeCanvas::sharedParams;
  if (NarrativeCanvas::GetInstance() && EqualsIgnoreCase(playing.bookKey, book_key)) return playing.episodeID;
  return App::Game()->PlayingEpisodeGet(book_key);
}

}  // namespace

void SkinConfig::Describe(Schema<SkinConfig>& schema) {
  schema.Field("skin", &SkinConfig::skin);
  schema.Field("body", &SkinConfig::body);
  // Shares its table with Get, so a section added there is both read and looked up per tone.
  for (const auto& [section, list] : kOwnLists) schema.Field(std::string(EnumName(section)), list);
}

const ClosetOptions* SkinConfig::Get(ClosetSection section) const {
  for (const auto& [own_section, list] : kOwnLists) {
    // No fallback to the shared props: a section of this table without a list in the tone has no
    // options.
    if (own_section == section) return this->*list ? &*(this->*list) : nullptr;
  }
  const ClosetOptions* options = fullConfig != nullptr ? EntryOf(fullConfig->props, section) : nullptr;
  if (options == nullptr && Constants::VERBOSE()) {
    Log::Warning("Not found equivalent SkinConfig data for ClosetSection.{}", EnumName(section));
  }
  return options;
}

std::optional<ClosetOptions> SkinConfig::GetWithExtras(ClosetSection section, std::string_view book_key) const {
  return GetForEpisode(section, EpisodeInPlay(book_key));
}

std::optional<ClosetOptions> SkinConfig::GetForEpisode(ClosetSection section, int episode) const {
  const ClosetOptions* configured = Get(section);
  if (configured == nullptr) return std::nullopt;
  ClosetOptions options = *configured;
  // Without an owner, Get finds only the tone's own lists, so what is returned here is such a list
  // without episode items.
  if (fullConfig == nullptr) {
    Log::Warning("Error getting Closet with Episode Unlocks...\nThe skin tone belongs to no set-up");
    return options;
  }
  const auto* windows = EntryOf(fullConfig->propsEpisodeUnlock, section);
  if (windows == nullptr) return options;

  for (const std::string& window : *windows) {
    const std::vector<std::string> parts = Split(window, '/');
    if (parts.size() < 2) continue;
    // Both ends belong to the window: "7/3/5" adds item 7 in episodes 3, 4 and 5. With "7/3", or
    // an end that is no number, it stays open up to 999.
    const int from = ParseInt(parts[1]).value_or(0);
    const int to = parts.size() > 2 ? ParseInt(parts[2]).value_or(kOpenEnded) : kOpenEnded;
    if (episode < from || episode > to) continue;
    Log::Info("+ Episode Item <color=yellow>{}/{}</color> from {} to {}", EnumName(section), parts[0], from, to);
    // An item leads the list in the episode that brings it and goes last afterwards: "7/3/5" puts
    // 7 first in episode 3 and at the end in 4. Of two windows that open in the same episode, the
    // later entry ends up in front.
    options.insert(episode == from ? options.begin() : options.end(), parts[0]);
  }
  return options;
}

void AvatarConfig::Describe(Schema<AvatarConfig>& schema) {
  schema.Field("version", &AvatarConfig::version);
  schema.Field("disabledSections", &AvatarConfig::disabledSections);
  schema.Field("initialSetup", &AvatarConfig::initialSetup);
  schema.Field("skins", &AvatarConfig::skins);
  schema.Field("props", &AvatarConfig::props);
  schema.Field("propsEpisodeUnlock", &AvatarConfig::propsEpisodeUnlock);
  schema.Field("propsHiddenParts", &AvatarConfig::propsHiddenParts);
}

const SkinConfig& AvatarConfig::GetSkin(std::string_view selected_skin) const {
  if (skins.empty()) throw DataError("the book's \"myAvatar\" has no \"skins\"");
  const auto found = std::ranges::find(skins, selected_skin, &SkinConfig::skin);
  const SkinConfig& tone = found != skins.end() ? *found : skins.front();
  // Set on each call, since the tones of a copied set-up would otherwise still point at the one
  // they were copied from. The link holds only as long as this object stays where it is.
  tone.fullConfig = this;
  return tone;
}

}  // namespace tidemates
