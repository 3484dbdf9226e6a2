#include "assets/hu_loader.h"

#include "assets/asset_loader.h"
#include "assets/hu_entrance.h"
#include "assets/ver_info.h"
#include "boot/services/cancellation_token_mgr.h"
#include "boot/services/g_util.h"
#include "boot/services/game_instance.h"
#include "boot/services/game_setting.h"
#include "boot/services/log.h"
#include "engine/base/own_folder.h"
#include "engine/base/text.h"
#include "engine/host/host.h"
#include "engine/modules/metadata.h"
#include "engine/modules/module_image.h"

namespace Quarn::GameFramework {
namespace {

using Engine::Error;
using Engine::ErrorKind;

std::shared_ptr<const Engine::Module> ass;
std::string dllPath;
std::optional<std::string> loadedDllPath;
bool amdsLoaded = false;

[[maybe_unused]] const bool declaredFramework =
    (Engine::Metadata::DeclareLibrary(
         "Quarn.GameFramework.Runtime",
         {&typeid(AssetLoader), &typeid(CancellationTokenMgr), &typeid(GameInstance),
          &typeid(GameSetting), &typeid(HuLoader), &typeid(IHuEntrance), &typeid(VerInfo)}),
     true);

Engine::Task<> LoadAmd(Engine::Ref<Engine::SceneObject> owner, std::string name) {
  const auto blob =
      co_await AssetLoader::LoadAsset<Engine::TextAsset>(owner, HuLoader::AotMetaPath(name));
  if (!blob || blob->bytes.empty()) {
    throw Error(ErrorKind::Content, "Load AotMeta " + name + " fail");
  }

  const Engine::MetadataResult result = Engine::Metadata::Supplement(blob->bytes);
  if (result != Engine::MetadataResult::Ok && result != Engine::MetadataResult::Present) {
    throw Error(ErrorKind::Content, Engine::Format("Load AotMeta {0} fail: {1}", name, result));
  }
}

std::string FirstBytes(std::string_view data, std::size_t count, const std::string& ifTooShort) {
  if (data.size() < count) return ifTooShort;
  std::vector<std::string> pairs;
  for (const unsigned char byte : data.substr(0, count)) {
    pairs.push_back(Engine::Format("{0:X2}", byte));
  }
  return Engine::Join(pairs, " ");
}

/// `image` holds what was read at `path`, if anything was there.
std::string CheckedImage(const std::string& path, std::optional<std::string> image) {
  if (!image) {
    Log::Error("dll file NOT FOUND: " + path);
    throw Error(ErrorKind::FileNotFound, "dll not found: " + path);
  }
  std::string data = std::move(*image);
  Log::Information("dll file size: {0} bytes", data.size());
  Log::Information(Engine::Format("dll data read, length: {0}, header: [{1}]", data.size(),
                                  FirstBytes(data, 4, "TOO SHORT")));
  if (data.size() < Engine::ModuleImage::kHeaderSize || !data.starts_with("MZ")) {
    Log::Error("dll file header INVALID! Expected MZ(4D 5A), got: " + FirstBytes(data, 2, "empty") +
               ". File may be corrupted or is not a valid DLL.");
  }
  return data;
}

void ExpectCodeHash(std::string_view data) {
  const std::string actual = GUtil::CalcMd5(data);
  const std::string wanted = AssetLoader::CodeHash();
  if (!Engine::EqualsIgnoreCase(actual, wanted)) {
    throw Error(ErrorKind::Content, "dll md5 mismatch got:" + actual + " want:" + wanted);
  }
}

/// Shares the module's ownership, since what is called through the type may load another module.
std::shared_ptr<const Engine::ModuleType> FindType(const std::string& ty) {
  return {ass, Engine::Require(ass, "the hot-update module").FindType(ty)};
}

}  // namespace

std::string HuLoader::HuDir() {
  return std::filesystem::absolute(Engine::TheHost().dataFolder) / "hu";
}

const std::shared_ptr<const Engine::Module>& HuLoader::Ass() { return ass; }

const std::string& HuLoader::DllPath() { return dllPath; }

const std::optional<std::string>& HuLoader::LoadedDllPath() { return loadedDllPath; }

std::string HuLoader::AotMetaPath(const std::string& name) {
  return "Assets/AaResources/AotMeta/" + name + ".bytes";
}

Engine::Task<> HuLoader::LoadAmds() {
  if (amdsLoaded) {
    Log::Debug("amds already loaded, skip");
    co_return;
  }
  Log::Debug("load amds...");
  const auto owner = Engine::SceneObject::Create("amd_loader");
  for (const std::string& name : GameSetting::PatchedAOTAssemblyList()) {
    co_await LoadAmd(owner, name);
  }
  owner->Destroy();
  amdsLoaded = true;
}

Engine::Task<> HuLoader::LoadDll() {
  dllPath = co_await AssetLoader::DownloadDll();
  loadedDllPath = "";
  Log::Debug("load dll at: " + dllPath);
  const std::string data = CheckedImage(
      dllPath, Engine::ReadOwnFile(std::filesystem::absolute(Engine::TheHost().dataFolder), dllPath,
                                   Engine::Http::kMaxBodyBytes));
  ExpectCodeHash(data);

  Log::Information("[LoadDll] calling Assembly.Load(data)...");
  ass = Engine::Module::Load(data);
  loadedDllPath = dllPath;
  Log::Information("dll loaded " + dllPath);
}

void HuLoader::LoadEditorDll(const Engine::Path& folder) {
  const Engine::Path file = folder / "HotUpdate.dll";
  std::error_code ignored;
  ass = Engine::Module::Load(CheckedImage(file, std::filesystem::exists(file, ignored)
                                                    ? std::optional(Engine::ReadFile(file))
                                                    : std::nullopt));
}

void HuLoader::HuStart() { Run(GameSetting::HotUpdateEntrance(), ""); }

void HuLoader::Run(const std::string& ty, const std::string& arg) {
  Log::Information("HuLoader:ty: " + ty + ",arg: " + arg);
  const auto type = FindType(ty);
  if (!type) throw Error(ErrorKind::Argument, "the module exports no type " + ty);
  const auto entrance = std::dynamic_pointer_cast<IHuEntrance>(type->CreateInstance());
  if (!entrance) throw Error(ErrorKind::InvalidCast, ty + " is not an IHuEntrance");
  entrance->Start(arg);
}

void HuLoader::InvokeWithParams(const std::string& ty, const std::string& m,
                                const Engine::ModuleType::Arguments& ps) {
  const auto type = FindType(ty);
  Log::Information(Engine::Format("HuLoader Call {0} {1}  ty null?{2}", ty, m, type == nullptr));
  Engine::Require(type, "the type " + ty).Invoke(m, ps);
}

}  // namespace Quarn::GameFramework
