/*
 * Runs the blocking overlay and passes network responses on. Closing starts an animation and a
 * named routine that hides the overlay later; showing it again stops that routine by the same
 * name.
 */
#include "core/app/core_network.h"

#include "core/app/app.h"
#include "core/app/runner.h"
#include "engine/anim/animator.h"

namespace tidemates {
namespace {

constexpr char kHideRoutine[] = "hide loader";

}  // namespace

REGISTER_COMPONENT(CoreNetwork);

void CoreNetwork::Describe(Schema<CoreNetwork>& schema) {
  schema.Field("canvasLoader", &CoreNetwork::canvasLoader_).Required();
}

void CoreNetwork::onNetworkResponse(const NetworkResponse& response) {
  // Each response replaces the file, so it holds only the last one saved.
  App::SaveText("netlog.json", {}, DumpJson(response.raw), TextEncoding::Ascii);
  if (const Ref<Runner> runner = App::GetRunner()) runner->OnNetworkResponse(response);
}

void CoreNetwork::ShowLoader() {
  // Without this, an earlier close could hide the overlay just after it was shown again.
  StopRoutine(kHideRoutine);
  // Must come before SetClosing, which skips an animator that is not active.
  canvasLoader_->SetActive(true);
  SetClosing(false, 1);
}

void CoreNetwork::CloseLoader(float speed, Seconds delay) {
  SetClosing(true, speed);
  StartRoutine(CR_HideLoader(delay), kHideRoutine);
}

void CoreNetwork::SetClosing(bool closing, float speed) {
  const Ref<Animator> animator = canvasLoader_->GetComponent<Animator>();
  if (!animator || !animator->ActiveAndEnabled()) return;
  animator->SetSpeed(speed);
  animator->SetBool("close", closing);
}

Routine CoreNetwork::CR_HideLoader(Seconds delay) {
  co_await WaitRealtime(delay);
  canvasLoader_->SetActive(false);
}

}  // namespace tidemates
