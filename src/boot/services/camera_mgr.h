#pragma once

#include <memory>

#include "boot/services/game_instance.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace Engine {
class Camera;
class CameraRigBrain;
}  // namespace Engine

namespace Quarn::GameFramework {

/// Owns the world camera and the UI camera over it. It sits in the boot scene, beside a hub with
/// the keys "Camera_UI", "Camera_Default" and, if there is one to switch off, "Camera_Base".
class CameraMgr : public Engine::Component, public IPersistentGameInstance {
 public:
  /// The size that the UI is laid out for.
  int RefWidth = 750;
  int RefHeight = 1334;

  static void Describe(Engine::Fields<CameraMgr>& fields);

  /// Registers the first one on an active object, and stacks its cameras.
  static Engine::Task<> Init();
  /// Null before `Init`.
  static std::shared_ptr<CameraMgr> Instance();

  const Engine::Ref<Engine::Camera>& CameraUI() const { return cameraUI_; }
  /// The world camera.
  const Engine::Ref<Engine::Camera>& CameraDefault() const { return cameraDefault_; }
  /// Empty when the world camera has none.
  const Engine::Ref<Engine::CameraRigBrain>& CameraRigBrain() const { return cameraRigBrain_; }

  // The stack is fixed, so these do nothing.
  void InsertCamera(const Engine::Ref<Engine::Camera>& /*camera*/, int /*index*/) {}
  void RemoveCamera(const Engine::Ref<Engine::Camera>& /*camera*/) {}

  void DestroyInstance() override {}

 private:
  void RebuildCameraStackForMetal(const Engine::Ref<Engine::Camera>& baseCamera) const;

  Engine::Ref<Engine::Camera> cameraUI_;
  Engine::Ref<Engine::Camera> cameraDefault_;
  Engine::Ref<Engine::CameraRigBrain> cameraRigBrain_;
};

}  // namespace Quarn::GameFramework
