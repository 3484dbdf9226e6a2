#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "boot/services/game_instance.h"
#include "engine/base/format.h"
#include "engine/tasks/task.h"

namespace Quarn::GameFramework {

/// The texts that the player reads, as composite-format templates under keys.
///
/// A table has one row "key|template" a line, taken as it stands; further fields are ignored. A row
/// without "|", a blank one included, is an error that keeps the rows before it.
class LocStringMgr : public IPersistentGameInstance {
 public:
  /// For the hot-update code; the tables loaded are always those of "cn".
  std::string RuntimeLan = "cn";

  /// Registers the table, and then fills it from the streaming asset "LocStrings/cn.csv".
  static Engine::Task<> Init();
  /// Lays the resource package's rows over those that are there.
  static Engine::Task<> LoadRuntime();
  /// Null before `Init`.
  static std::shared_ptr<LocStringMgr> Instance();

  // A missing key, or a template that does not fit the arguments, is an error.
  static std::string GetRaw(const std::string& key);
  static std::string Get(const std::string& key, const Engine::FormatArgs& args);
  template <class... Args>
  static std::string Get(const std::string& key, const Args&... args) {
    return Get(key, Engine::FormatArgs{Engine::FormatArg(args)...});
  }

  /// Never fails. The first that works of: `key` formatted, `fallbackLocId` formatted, the raw
  /// template of `key`, the arguments end to end. Without arguments nothing is formatted.
  static std::string GetRichOr(const std::string& key, const std::string& fallbackLocId,
                               const Engine::FormatArgs& args);
  template <class... Args>
  static std::string GetRichOr(const std::string& key, const std::string& fallbackLocId,
                               const Args&... args) {
    return GetRichOr(key, fallbackLocId, Engine::FormatArgs{Engine::FormatArg(args)...});
  }
  template <class... Args>
  static std::string GetRich(const std::string& key, const Args&... args) {
    return GetRichOr(key, "", args...);
  }

  /// As `GetRichOr`, with the sprite's tag as {0} and `num` as {1}.
  static std::string GetSpriteNum(const std::string& key, const std::string& spriteName, int num,
                                  const std::string& fallbackLocId = "");
  static std::string GetSpriteNum(const std::string& key, int spriteId, int num,
                                  const std::string& fallbackLocId = "");
  /// The tag that shows a sprite in a label.
  static std::string Sp(const std::string& spriteName);
  static std::string Sp(int spriteId) { return Sp(std::to_string(spriteId)); }
  static std::string GetNum(int num) { return std::to_string(num); }

  void DestroyInstance() override {}

 private:
  /// "" where there is no such key, or no table.
  static std::string TemplateOrEmpty(const std::string& key);

  void Import(const std::vector<std::string>& rows);

  std::unordered_map<std::string, std::string> templateDic;
};

}  // namespace Quarn::GameFramework
