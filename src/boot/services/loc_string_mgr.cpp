/*
 * Keeps the player's texts in a table that is registered as a persistent service, so it survives
 * GameInstance::Destroy. Init fills it from the streaming assets and LoadRuntime then overlays
 * rows from the asset loader. GetRaw and Get throw on trouble, whereas GetRichOr steps through
 * fallbacks built on TemplateOrEmpty and TryFormat.
 */
#include "boot/services/loc_string_mgr.h"

#include <optional>

#include "assets/asset_loader.h"
#include "boot/services/g_util.h"
#include "engine/base/text.h"

namespace Quarn::GameFramework {

using namespace Engine;

namespace {

const std::string kLanguage = "cn";

LocStringMgr& Table() { return Require(LocStringMgr::Instance(), "the string table"); }

// No value means that the caller should try its next choice. An empty pattern counts as such,
// since TemplateOrEmpty gives "" for a missing key.
std::optional<std::string> TryFormat(const std::string& pattern, const FormatArgs& args) {
  if (pattern.empty()) return std::nullopt;
  try {
    return args.empty() ? pattern : FormatWith(pattern, args);
  } catch (const Error&) {
    return std::nullopt;
  }
}

}  // namespace

Task<> LocStringMgr::Init() {
  const auto table = std::make_shared<LocStringMgr>();
  // Registered before the wait, so until the rows arrive Instance is not null but its keys are
  // missing. A second Init fails here with a duplicate-key error.
  GameInstance::Add(table);
  table->Import(co_await GUtil::ReadStreamingAssetAllLines("LocStrings/" + kLanguage + ".csv"));
}

Task<> LocStringMgr::LoadRuntime() {
  const std::vector<std::string> rows = co_await AssetLoader::LoadLocStrings(kLanguage);
  Table().Import(rows);
}

std::shared_ptr<LocStringMgr> LocStringMgr::Instance() { return GameInstance::Get<LocStringMgr>(); }

void LocStringMgr::Import(const std::vector<std::string>& rows) {
  for (const std::string& row : rows) {
    const std::vector<std::string> fields = Split(row, '|');
    if (fields.size() < 2) {
      throw Error(ErrorKind::Content, "The string table's row \"" + row + "\" has no template");
    }
    // Assignment lets a later row replace an earlier one, which is how LoadRuntime overrides the
    // first table. The row "a|b|c" stores "b" under "a".
    templateDic[fields[0]] = fields[1];
  }
}

std::string LocStringMgr::GetRaw(const std::string& key) {
  const auto& templates = Table().templateDic;
  const auto found = templates.find(key);
  if (found == templates.end()) {
    throw Error(ErrorKind::MissingKey, "The string table has no key \"" + key + "\"");
  }
  return found->second;
}

std::string LocStringMgr::Get(const std::string& key, const FormatArgs& args) {
  return FormatWith(GetRaw(key), args);
}

std::string LocStringMgr::TemplateOrEmpty(const std::string& key) {
  // Instance is tested first because Table throws when nothing is registered.
  return Instance() && Table().templateDic.contains(key) ? GetRaw(key) : "";
}

std::string LocStringMgr::GetRichOr(const std::string& key, const std::string& fallbackLocId,
                                    const FormatArgs& args) {
  std::string raw = TemplateOrEmpty(key);
  if (const auto text = TryFormat(raw, args)) return *text;
  if (!fallbackLocId.empty()) {
    if (const auto text = TryFormat(TemplateOrEmpty(fallbackLocId), args)) return *text;
  }
  // Reached when the key has a template that could not be formatted and the fallback gave nothing
  // either, such as "{2}" with two arguments.
  if (!raw.empty()) return raw;

  // No template at all: the arguments "x" and 5 give "x5".
  std::string joined;
  for (const FormatArg& arg : args) joined += arg.Text();
  return joined;
}

std::string LocStringMgr::GetSpriteNum(const std::string& key, const std::string& spriteName,
                                       int num, const std::string& fallbackLocId) {
  return GetRichOr(key, fallbackLocId, Sp(spriteName), num);
}

std::string LocStringMgr::GetSpriteNum(const std::string& key, int spriteId, int num,
                                       const std::string& fallbackLocId) {
  return GetRichOr(key, fallbackLocId, Sp(spriteId), num);
}

std::string LocStringMgr::Sp(const std::string& spriteName) {
  return Format("<sprite name=\"{0}\">", spriteName);
}

}  // namespace Quarn::GameFramework
