/*
 * Turns a source folder and a module image into an app folder and a static site. `Publish` runs
 * one `Publication`, which stages the source, collects the problems and throws before any of its
 * Write methods is called. Then it writes the module, the app, the package and the status, in that
 * order. `WriteApp` must come before `WritePackage`, because it deletes the folder that receives
 * the shipped bundles. The status comes last, since it names the package version and module hash
 * that the earlier steps return.
 */
#include "content/publisher.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "assets/asset_loader.h"
#include "assets/hu_loader.h"
#include "boot/services/g_util.h"
#include "boot/services/game_setting.h"
#include "content/content_check.h"
#include "content/module_proof.h"
#include "content/package_builder.h"
#include "content/staging.h"
#include "engine/base/format.h"
#include "engine/base/text.h"
#include "engine/modules/metadata.h"
#include "engine/modules/module_image.h"

namespace Quarn::Content {
namespace {

namespace fs = std::filesystem;
using namespace Engine;
using namespace GameFramework;

// Names a folder of the site and is told to players as `content_ver`, so the two agree.
constexpr int kContentVersion = 1;
constexpr auto kPackage = AssetLoader::ResPackageAssetDefaultPackageName;

// For mistakes in the options, which throw at once; mistakes in the content are collected and
// thrown together by `Refuse`.
void Expect(bool holds, const std::string& problem) {
  if (!holds) throw Error(ErrorKind::Argument, problem);
}

bool IsWithin(const Path& path, const Path& folder) {
  // Absolute first: a relative path of which nothing exists yet would stay relative.
  const auto resolved = [](const Path& given) { return fs::weakly_canonical(fs::absolute(given)); };
  // Seen from /s/app, the path /s/app/x is "x" and /s/app itself is ".", so both are within;
  // /s/out is "../out", whose first part is "..". Symbolic links in the existing part of a path
  // are resolved before comparing.
  return *resolved(path).lexically_relative(resolved(folder)).begin() != "..";
}

// An unchanged file keeps its date, and with that its place in caches.
void WriteIfChanged(const Path& path, std::string_view bytes) {
  if (!fs::exists(path) || ReadFile(path) != bytes) WriteFile(path, bytes);
}

void SetMember(const Path& file, const std::string& name, const std::string& value) {
  // Other members of an existing file are kept; a missing file starts as an empty object.
  Json record = fs::exists(file) ? ParseJson(DecodeText(ReadFile(file))) : Json::object();
  record[name] = value;
  WriteFile(file, record.dump(2) + "\n");
}

class Publication {
 public:
  // Slashes at the end of the URL are dropped, so that "/status.json" can be appended: "ab//" has
  // its last other character at 1 and keeps 2 characters. With nothing but slashes, `npos` + 1
  // wraps to 0 and leaves an empty text, which `CheckOptions` refuses. The paths are built from
  // one another, so `app_` must stay declared before `shippedPackage_`.
  explicit Publication(const PublishOptions& options)
      : options_(options),
        url_(options.url.substr(0, options.url.find_last_not_of('/') + 1)),
        app_(options.out / "app"),
        shippedPackage_(app_ / "StreamingAssets" / kPackage),
        content_(options.out / "site" / options.stage / std::to_string(kContentVersion)) {}

  std::string Run() {
    CheckOptions();
    // Everything is checked before anything is written, so that a refusal leaves all as it was.
    // From here on the staged copy stands for the source.
    const StagedSource staged(options_.source);
    // `staged` stays in scope until `Run` returns, so the steps that read `source_` all run during
    // its lifetime.
    source_ = staged.Folder();
    // The content is read with the module's types, so a module that is refused leaves none.
    Problems problems = ProveModule(options_.module);
    if (problems.empty()) problems = CheckContent(staged, options_.module);
    PackageBuilder builder;
    builder.AddFolder(source_ / "package");
    const std::set<std::string> toShip = ReadShippedList();
    std::vector<std::string> notThere;
    // Copies the names for which no bundle exists. The match is exact: a folder that holds only
    // subfolders has no bundle of its own, so "UI" does not stand for "UI/Icons".
    std::ranges::remove_copy_if(toShip, std::back_inserter(notThere),
                                [&](const std::string& name) { return builder.HasBundle(name); });
    if (!notThere.empty()) {
      problems.push_back("shipped.txt names a folder that has no assets: " + Join(notThere, ", "));
    }
    // A player reads no larger manifest, and would ask for this one at every launch. The files
    // are read for it as the bundles' are, which needs content without mistakes.
    constexpr auto kLargestManifest = static_cast<std::size_t>(PackageManifest::kLargestText);
    // The manifest is measured only while the list is empty, because measuring parses the JSON
    // files and throws at one that does not parse. The 0 otherwise passes the comparison.
    if (const std::size_t manifest = problems.empty() ? builder.LargestManifest() : 0;
        manifest > kLargestManifest) {
      problems.push_back(Format(
          "package/ has too many files, or names too long: the manifest that lists them would "
          "have up to {0} bytes, and a player reads at most {1} MiB",
          manifest, kLargestManifest >> 20));
    }
    Refuse(problems);

    const std::string codeHash = WriteModule();
    WriteApp();
    std::string version = WritePackage(builder, toShip);
    WriteStatus(version, codeHash);
    return version;
  }

 private:
  static void Refuse(const Problems& problems) {
    if (!problems.empty()) {
      throw Error(ErrorKind::Content,
                  Format("nothing was published, for what is wrong:\n{0}", Join(problems, "\n")));
    }
  }

  void CheckOptions() const {
    // Tests the trimmed URL, the one that is written into the app and the status.
    Expect(url_.starts_with("http://") || url_.starts_with("https://"),
           "the URL must begin with http:// or https://");
    // The stage becomes a folder below site/, so it must not lead out of there.
    Expect(StaysInside(options_.stage), "\"" + options_.stage + "\" cannot be a stage");
    for (const Path& folder : {options_.source / "app", options_.source / "package"}) {
      Expect(fs::is_directory(folder), "there is no folder " + folder.string());
      // Both directions matter: `WriteApp` deletes `app_`, and with it a source folder inside it,
      // and it would copy app/ into itself if `app_` lay in there.
      Expect(!IsWithin(app_, folder) && !IsWithin(folder, app_),
             app_.string() + " overlaps the source");
    }
    // `WriteApp` deletes this folder whole. It is accepted only when it is missing, empty, or
    // holds the package folder that an earlier publication created.
    Expect(!fs::exists(app_) || fs::is_empty(app_) || fs::exists(shippedPackage_),
           app_.string() + " would be replaced, but is not a published app");
  }

  std::string WriteModule() const {
    const std::string image = ReadFile(options_.module);
    ModuleImage::Unpack(image);  // better refused here than by every player
    // The file is named by its content, so a changed module gets a new name and the one published
    // before stays beside it.
    std::string hash = GUtil::CalcMd5(image);
    WriteIfChanged(content_ / "hu" / (hash + ".asset"), image);
    return hash;
  }

  void WriteApp() const {
    // Starting anew keeps files that have left the source from lingering in the app.
    fs::remove_all(app_);
    fs::create_directories(shippedPackage_);
    fs::copy(source_ / "app", app_, fs::copy_options::recursive);
    // Set after the copy, so the source's own settings files survive except for these two members.
    SetMember(app_ / "StreamingAssets/AppUpdateConfig.json", "StatusSvcUrl", url_ + "/status.json");
    SetMember(app_ / "StreamingAssets/GameSetting.json", "AppStage", options_.stage);
  }

  std::string WritePackage(PackageBuilder& builder, const std::set<std::string>& toShip) const {
    for (const std::string& library : GameSetting::PatchedAOTAssemblyList()) {
      // These files are not in the source; they must be added before `Build`, which packs and
      // lists what the builder holds by then.
      builder.Add(HuLoader::AotMetaPath(library), Metadata::BlobOf(library));
    }
    // Called once for each bundle while `Build` runs. Each one goes to the site, and only those
    // named in shipped.txt go into the app as well.
    const std::string manifest = builder.Build([&](const BundleInfo& bundle, const auto& bytes) {
      WritePackageFile(bundle.FileName(), bytes, toShip.contains(bundle.name));
    });

    std::string version = PackageManifest::VersionOf(manifest);
    WritePackageFile(PackageManifest::FileName(kPackage, version), manifest, /*ships=*/true);
    // Written after the manifest, so the version file does not name a manifest that has yet to be
    // written.
    WritePackageFile(PackageManifest::VersionFileName(kPackage), version, /*ships=*/true);
    return version;
  }

  std::set<std::string> ReadShippedList() const {
    const Path list = source_ / "shipped.txt";
    std::set<std::string> names;
    // Without a list nothing but the manifest and the version file ships. The lines "UI", "" and
    // "UI" give one name: the set merges the duplicates, and the empty name is erased below.
    for (const std::string& line : SplitLines(fs::exists(list) ? ReadFile(list) : "")) {
      names.insert(Trim(line));
    }
    names.erase("");
    return names;
  }

  void WritePackageFile(const std::string& name, const std::string& bytes, bool ships) const {
    for (const char* platform : {"Android", "iOS"}) {
      // Both platforms get the same bytes, each in a folder of its own.
      WriteIfChanged(content_ / "res" / platform / name, bytes);
    }
    // No comparison is needed here, since `WriteApp` has just made this folder anew.
    if (ships) WriteFile(shippedPackage_ / name, bytes);
  }

  void WriteStatus(const std::string& version, const std::string& codeHash) const {
    // `code_hash` is the name, without ".asset", of the file that `WriteModule` put under hu/, and
    // `res_ver` is the version in the manifest's file name.
    const Json status = {{"stage", options_.stage},
                         {"ver_info",
                          {{"server_url", url_},
                           {"cdn_url", url_},
                           {"content_ver", kContentVersion},
                           {"res_ver", version},
                           {"code_hash", codeHash},
                           {"code_hash_hybrid", codeHash}}},
                         {"maint", {{"on", false}, {"msg", ""}, {"until", 0}}},
                         {"censor", Json::array()},
                         {"appver", Json::array()}};
    WriteFile(options_.out / "site/status.json", status.dump(2) + "\n");
  }

  PublishOptions options_;
  // Empty until `Run` has staged the source, which is why `CheckOptions` looks at
  // `options_.source`.
  Path source_;
  std::string url_;
  Path app_;
  Path shippedPackage_;
  // With the default stage this is site/dev/1 below the output folder.
  Path content_;
};

}  // namespace

std::string Publish(const PublishOptions& options) { return Publication(options).Run(); }

}  // namespace Quarn::Content
