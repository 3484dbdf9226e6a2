/*
 * Finds the camera manager in the scene, registers it as a service, and arranges its cameras into
 * one fixed stack with the UI drawn over the world.
 */
#include "boot/services/camera_mgr.h"

#include "boot/services/log.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "ui/built_in_view_objects.h"

namespace Quarn::GameFramework {

using namespace Engine;

namespace {

// The float literal matters: 40 / 255 in integers would be 0, where this gives about 0.157.
constexpr float kBackgroundGrey = 40.0F / 255;

}  // namespace

void CameraMgr::Describe(Fields<CameraMgr>& fields) {
  fields.Add("RefWidth", &CameraMgr::RefWidth);
  fields.Add("RefHeight", &CameraMgr::RefHeight);
}
ENGINE_REGISTER_TYPE(CameraMgr);

Task<> CameraMgr::Init() {
  const Ref<CameraMgr> mgr = Scenes::FindComponent<CameraMgr>();
  // Registered before its cameras are set, so a failure below leaves a half-made service, which
  // the caller has to remove before trying again.
  GameInstance::Add(mgr);

  const auto view = MakeViewObject<CameraMgrViewObject>(mgr->Owner());
  mgr->cameraUI_ = view->Camera_UI;
  mgr->cameraDefault_ = view->Camera_Default;
  // Qualified because the accessor of the same name hides the type inside this class.
  mgr->cameraRigBrain_ = view->Camera_Default->Owner().GetComponent<Engine::CameraRigBrain>();
  mgr->RebuildCameraStackForMetal(view->Camera_Base);
  Log::Information("CameraMgr Init done");
  co_return;
}

std::shared_ptr<CameraMgr> CameraMgr::Instance() { return GameInstance::Get<CameraMgr>(); }

// The world camera becomes the base and clears the picture; the UI camera is its only overlay. A
// separate base camera, if present, gives up its stack and is switched off, so it does not render
// as well.
void CameraMgr::RebuildCameraStackForMetal(const Ref<Camera>& baseCamera) const {
  cameraDefault_->role = CameraRole::Base;
  cameraDefault_->clear = CameraClear::SolidColor;
  cameraDefault_->backgroundColor = {kBackgroundGrey, kBackgroundGrey, kBackgroundGrey, 1};
  cameraUI_->role = CameraRole::Overlay;
  cameraDefault_->stack = {cameraUI_};
  if (!baseCamera) return;
  baseCamera->stack.clear();
  baseCamera->SetEnabled(false);
}

}  // namespace Quarn::GameFramework
