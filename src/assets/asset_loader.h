#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/json.h"
#include "engine/base/type_name.h"
#include "engine/net/http.h"
#include "engine/scene/scene_object.h"
#include "engine/tasks/cancellation.h"
#include "engine/tasks/task.h"

namespace Quarn::GameFramework {

/// The asset service: it brings the resource package up to date, loads from it on behalf of scene
/// objects, and downloads plain files from the content CDN.
///
/// A download that the game cannot do without never gives up by itself: the system popup asks the
/// player to retry or to quit. Where there is no such popup, the failure goes to the caller.
class AssetLoader {
 public:
  using ObjectRef = Engine::Ref<Engine::SceneObject>;
  using Token = Engine::CancellationToken;

  static constexpr auto ResPackageAssetDefaultPackageName = "Res";
  /// Free for the hot-update code.
  static std::optional<std::string> CommonSimpleStyleSheetPath;

  // The resource package.

  /// Takes the CDN addresses from the gate's latest record, and sets the package system up.
  static void Init();
  static const std::string& CdnUrl();
  /// `CdnUrl` and the runtime stage.
  static const std::string& StagedCdnUrl();
  static int ContentVer();
  /// `StagedCdnUrl` and `ContentVer`: the folder of everything that is downloaded.
  static const std::string& ContentCdnUrl();

  /// Brings the package to the gate's version. On a phone it also cleans the cache once a week and
  /// downloads every missing bundle; elsewhere a bundle is fetched when it is first needed.
  static Engine::Task<> UpdateResPackageAssets();
  /// In place of the update, for tools: the assets where they are authored.
  static Engine::Task<> UseSimulatedResPackage(std::string folder);
  /// In place of the update, for an app that ships with all of its bundles.
  static Engine::Task<> UseOfflineResPackage();
  /// "" until the update has fixed it.
  static const std::string& ResVersion();
  static bool HadResourceDownload();

  // Loads that belong to an owner. There is one for each owner, path and type, which later
  // requests join.

  /// The owner for what belongs to no object.
  static ObjectRef Global();

  /// Null, after a warning, when the load fails.
  template <class T>
  static Engine::Task<std::shared_ptr<T>> LoadAsset(ObjectRef owner, std::string path,
                                                    Token ct = {}) {
    co_return std::static_pointer_cast<T>(co_await Load(owner, path, &Engine::KindOf<T>(), ct));
  }

  /// Five at a time. `GetLoadedAsset` then has them.
  template <class T>
  static Engine::Task<> LoadAssets(ObjectRef owner, std::vector<std::string> paths, Token ct = {}) {
    return LoadInBatches(std::move(owner), std::move(paths), &Engine::KindOf<T>(), std::move(ct));
  }

  /// Null unless it is loaded for this owner already.
  template <class T>
  static std::shared_ptr<T> GetLoadedAsset(const ObjectRef& owner, const std::string& path) {
    return std::static_pointer_cast<T>(FindLoaded(owner, path, Engine::KindOf<T>()));
  }

  /// The instance is inactive. Empty if `ct` is cancelled just as the template has loaded.
  static Engine::Task<ObjectRef> InstantiateTemplateAsChild(ObjectRef owner, std::string path,
                                                            ObjectRef parent, Token ct = {});

  // Loads without an owner.

  /// Null when there is none of that name and type.
  template <class T>
  static Engine::Task<std::shared_ptr<T>> LoadSubAsset(std::string path, std::string name,
                                                       Token ct = {}) {
    co_return std::dynamic_pointer_cast<T>(co_await LoadPart(path, name, ct));
  }

  /// At the root of the active scene, named after its file.
  static Engine::Task<ObjectRef> InstantiateRootObject(std::string path);
  /// Empty if `ct` is cancelled just as the template has loaded.
  static Engine::Task<ObjectRef> InstantiateTemplate(std::string path, ObjectRef parent,
                                                     Token ct = {});
  /// The rows of the package's string table for a language.
  static Engine::Task<std::vector<std::string>> LoadLocStrings(std::string lan);

  /// The list in the streaming asset that is named after `T`, which needs a `from_json`.
  template <class T, class Json = Engine::Json>
  static Engine::Task<std::vector<T>> LoadStreamingJson() {
    Json list;
    co_await ReadStreamingJson(Engine::SimpleTypeName(typeid(T)) + ".json", &list);
    co_return list.template get<std::vector<T>>();
  }

  // Releasing.

  /// Destroys the object, and releases what it and the objects below it own.
  static void Destroy(const ObjectRef& owner);
  /// What any owner owns.
  static void ReleaseAll();
  static Engine::Task<> UnloadUnusedAssets();
  /// Releases everything, destroys the package and shuts the package system down.
  static Engine::Task<> ForceUnloadAll();
  /// The same in more steps, leaving the package system initialised.
  static Engine::Task<> ForceUnloadAll2();

  // Plain files. Each is stored as "<md5>.asset" in a folder of the data folder, and is not fetched
  // again while it has that digest.

  /// The local path; nothing when the player chose to quit.
  static Engine::Task<std::optional<std::string>> DownloadFile(std::string url, std::string md5,
                                                               std::string localSaveDir);
  /// Downloads the files of a manifest with lines "name|md5", deletes every other file of the
  /// folder, and answers the local paths by name.
  static Engine::Task<std::map<std::string, std::string>> DownloadFilesByManifest(
      std::string remoteDirUrl, std::string manifestFile, std::string localSaveDir);
  /// A failed request or an empty body is an error.
  static Engine::Task<Engine::HttpResponse> DownloadToMemory(std::string url, Token ct = {});

  /// The MD5 of the hot-update module for this platform, as the gate first announced it.
  static std::string CodeHash();
  /// Where the module belongs, even if the player chose to quit before it had arrived.
  static Engine::Task<std::string> DownloadDll();
  /// The module's symbol file; nothing, after a warning, when it cannot be had.
  static Engine::Task<std::optional<std::string>> DownloadPdb();

 private:
  using AssetPtr = std::shared_ptr<Engine::Asset>;

  static Engine::Task<AssetPtr> Load(ObjectRef owner, std::string path,
                                     const Engine::AssetKind* kind, Token ct);
  static Engine::Task<> LoadInBatches(ObjectRef owner, std::vector<std::string> paths,
                                      const Engine::AssetKind* kind, Token ct);
  static AssetPtr FindLoaded(const ObjectRef& owner, const std::string& path,
                             const Engine::AssetKind& kind);
  static Engine::Task<AssetPtr> LoadPart(std::string path, std::string name, Token ct);
  static Engine::Task<> ReadStreamingJson(std::string file, Engine::Json* into);
};

}  // namespace Quarn::GameFramework
