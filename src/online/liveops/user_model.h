// An entrant of an event, and its form as a document.
#pragma once

#include <string>

#include "economy/wallet/virtual_wallet.h"

namespace tidemates::LiveOps::Models {

struct UserModel {
  static void Describe(Schema<UserModel>& schema);

  // A field or balance of the wrong type is left out.
  static UserModel FromDictionary(const Json& fields);
  Json ToDictionary() const;

  bool IsValid() const;
  bool Equals(const UserModel& other) const;

  std::string userId;
  std::string fullname;
  std::string email;
  bool marketingOptIn = false;
  // What the entrant has earned in the event.
  Currency::VirtualWallet wallet;
};

// The one form in which addresses are stored and compared: trimmed and in lower case.
std::string NormalizeEmail(std::string_view email);

}  // namespace tidemates::LiveOps::Models
