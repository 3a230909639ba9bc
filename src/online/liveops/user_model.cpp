/*
 * Converts an entrant to and from the fields of a stored document. Reading is lenient: a field
 * that is missing or of the wrong type becomes empty, false or no balance, and IsValid then tells
 * whether a usable user id came through.
 */
#include "online/liveops/user_model.h"

#include "engine/base/strings.h"
#include "engine/base/unicode.h"

namespace tidemates::LiveOps::Models {

void UserModel::Describe(Schema<UserModel>& schema) {
  schema.Field("userId", &UserModel::userId);
  schema.Field("fullname", &UserModel::fullname);
  schema.Field("email", &UserModel::email);
  schema.Field("marketingOptIn", &UserModel::marketingOptIn);
  schema.Field("wallet", &UserModel::wallet);
}

UserModel UserModel::FromDictionary(const Json& fields) {
  const auto text = [&](std::string_view name) {
    const Json& value = Member(fields, name);
    return value.is_string() ? value.get<std::string>() : std::string();
  };
  UserModel user{.userId = text("userId"),
                 .fullname = text("fullname"),
                 .email = text("email"),
                 .marketingOptIn = Member(fields, "marketingOptIn") == true};
  if (const Json& balances = Member(fields, "wallet"); balances.is_object()) {
    for (const auto& [currency, balance] : balances.items()) {
      // A balance that is no whole number, such as 2.5, is skipped and the other currencies are
      // kept.
      if (balance.is_number_integer()) user.wallet.Add(currency, balance.get<std::int64_t>());
    }
  }
  return user;
}

Json UserModel::ToDictionary() const {
  Json fields = ToJson(*this);
  // Replaces what the schema wrote for the wallet with its virtual currencies alone.
  fields["wallet"] = ToJson(wallet.Copy().VirtualCurrencies());
  return fields;
}

bool UserModel::IsValid() const { return !IsBlank(userId); }

// Texts are compared exactly, so emails that differ only in case make two models unequal.
bool UserModel::Equals(const UserModel& other) const {
  return userId == other.userId && email == other.email && fullname == other.fullname &&
         marketingOptIn == other.marketingOptIn && wallet.Equals(other.wallet);
}

std::string NormalizeEmail(std::string_view email) { return Unicode::ToLower(Trim(email)); }

}  // namespace tidemates::LiveOps::Models
