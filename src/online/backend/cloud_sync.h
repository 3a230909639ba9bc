// The cloud save's state, in one place: what this run knows of the sync, and the marks that it keeps across launches in
// the preferences, of which it is the one reader and writer. `FirebaseManager` runs the sync's operations on it; the
// rules that weigh its values are in progress_check.h.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "economy/items/unsettled_grants.h"
#include "engine/base/json.h"
#include "engine/base/ref.h"
#include "services/backend/tree_database.h"

namespace tidemates {

class CloudSync {
 public:
  struct State {
    bool startProgressCheckDone = false;
    // The latest progress check, and the user for whom it was begun. An earlier check, or one whose user is no longer
    // signed in, acts no more: neither its verdict, nor its question, nor its download.
    int check = 0;
    std::string check_user;
    // The user whose cloud copy is known to continue this device's save.
    std::string settled_user;
    // A save has been written that the cloud may lack; the cloud lacks something of the save under its own identity,
    // such as an episode's story variables.
    bool upload_wanted = false;
    bool resend = false;
    bool uploading = false;
    bool waiting_for_disk = false;
    // The mark of the save last handed to the cloud, or found there in step.
    std::string last_sent;
    // The check user's node as this device last wrote or read it, with its version tag, which is empty when unknown.
    // Whole once this run has written or read it whole; taken up from the preferences, it holds the "progress" that
    // the check read and the keys that the save does not own.
    services::TaggedJson node;
    bool node_whole = false;
    // That of the cloud's save that is being taken.
    std::string download_tag;
    // The node whose save was taken at an operator's request: the upload that removes the request writes over this
    // node alone, and a request found on any other is obeyed.
    Json forced_node;
    // Paths outside the saved game that were handed to an upload, such as a developer's, until a write holds them.
    std::map<std::string, Json> extra;
    // The cloud's "progress" as the latest check read it: the whole upload that the check may make lands over that one.
    Json check_progress;
    // The cloud has moved on to another device's save during an episode: the check waits for the home screen.
    bool check_owed = false;
    // Grants are noted for whichever save the player keeps (`UnsettledGrants`): from the start of a check or an account
    // switch on, and on once the two saves are one, but not from the taking of the cloud's copy until then. The notes
    // themselves are in the saved game, which writes them with what they granted.
    bool noting_grants = false;
  };

  State state;

  // Begins a check for `user`, which supersedes any under way: nothing is uploaded until it has made the two saves one.
  int BeginCheck(const std::string& user);
  // Whether `check` is the latest, and `user`, who is signed in, the one for whom it was begun.
  bool IsCurrentCheck(int check, const std::string& user) const;
  // Whether `user`'s cloud copy is known to continue this device's save.
  bool SettledFor(const std::string& user) const;
  // The two saves are one for `user`. The marks go with the frame's commit, which holds the save that the choice
  // leaves.
  void Settle(const std::string& user);
  void Unsettle();

  // A check or an account switch has begun, or the two saves are one: grants are noted from now on.
  void NoteGrants();
  // Ends the noting, and gives what was noted, for the cloud's copy that is about to replace the saved game.
  std::vector<UnsettledGrant> TakeGrants();

  // The marks of the saves sent to `user`'s node since the last one known to be there, and that one, oldest first (see
  // `LocalProgress::uploaded`). A list from before identities holds timestamps, which are the marks of such saves.
  static std::vector<std::string> Uploads(const std::string& user);
  // Before it is sent: an upload whose answer is lost may have arrived all the same.
  static void RememberUpload(const std::string& user, const std::string& mark);
  // The save of `mark` is there: those sent before it can be there no more.
  static void ConfirmUpload(const std::string& user, const std::string& mark);

  // `user`'s node has been written or read whole, with `tag`; it is kept here while `user` is the check's. Its tag,
  // with the keys that the save does not own, is kept across launches, so that a launch needs no read before it writes.
  void KnowNode(const std::string& user, const Json& node, const std::string& tag);
  // Whether the node is known, with its tag, as holding `progress`.
  bool KnowsNode(const Json& progress) const;
  // Takes up what the last launch knew of the node, now that it holds `progress`: its tag is likely still right.
  void RecallNode(const std::string& user, const Json& progress);
  // The tag is stale, and the node is to be read before it is written.
  void ForgetTag(const std::string& user);

  // An account switch leaving `user` is under way. The sign-in stores the new user's session before the game hears of
  // it, so a launch after a kill there finds only this: another user signed in means the switch happened. Committed
  // at once. `anonymous`: `user` is the device's own anonymous account, which nobody signs in to again once it is left.
  static void BeginAccountSwitch(const std::string& user, bool anonymous);
  // The game has moved to `user`, until the two saves are one. The choice is owed even after a restart, so this is
  // committed before the new user's first request.
  static void RememberAccountSwitch(const std::string& user);
  // The switch ended without another user.
  static void ForgetAccountSwitch();
  // Whether the game has moved to `user`, and the two saves have not been made one since.
  static bool SwitchedTo(const std::string& user);
  // The two saves are one: the marks go with the frame's commit, which holds the save that the choice leaves.
  static void EndAccountSwitch();
  // The device's own anonymous account that the switch to `user` has left for good, or nothing.
  static std::string LeftAnonymous(const std::string& user);

  // Whether the cloud may hold what this device lacks: its files were lost, or a download of the cloud's copy never
  // ended. Until the two saves are one again, a newer timestamp here is no reason to overwrite that copy. A debt is
  // committed at once; its end joins the commit of the frame, with the save that settles it.
  static bool InDebt();
  static void SetDebt(bool exists);
};

}  // namespace tidemates
