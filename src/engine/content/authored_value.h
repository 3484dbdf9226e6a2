#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/ref.h"
#include "engine/content/asset.h"

namespace Engine {

/// A value in a JSON file of authored content. It knows where it stands, so that everything wrong
/// with it is a content error that names the file and the place.
class AuthoredValue {
 public:
  /// Answers what a path refers to among the objects of the file, if `accepts` it; else null.
  using Resolver = std::function<Object*(const std::string& path, bool (*accepts)(Object&))>;

  static AuthoredValue Parse(const AssetFile& file);

  bool IsNull() const;
  bool IsInteger() const;
  bool IsNumber() const;
  bool IsText() const;
  bool IsList() const;
  bool IsRecord() const;

  bool AsBool() const;
  std::int64_t AsInteger() const;
  double AsNumber() const;
  std::string AsText() const;
  std::vector<AuthoredValue> Items() const;
  /// In the order of the file.
  std::vector<std::pair<std::string, AuthoredValue>> Members() const;
  std::optional<AuthoredValue> Find(const std::string& member) const;
  /// One that must be there.
  AuthoredValue Member(const std::string& name) const;
  /// Fails for a record that has any other member.
  void AllowOnly(std::initializer_list<std::string_view> members) const;

  [[noreturn]] void Fail(const std::string& problem) const;
  /// For a reader that has run out of memory while it read this value.
  [[noreturn]] void FailForMemory() const;
  /// Runs `step`, and reports its failure as one of this value.
  void Blame(const std::function<void()>& step) const;

  /// This value, as the record of an object or a component. `object` names the object by the path
  /// of names from its root, and `place` starts the place of what is below, as in
  /// "Shop/Header/Title" and "Label": mistakes are then told as
  /// "Shop.json: Shop/Header/Title: Label.text: expected a text, found number".
  AuthoredValue At(std::string object, std::string place = "") const;

  /// The value that is the whole file.
  AuthoredValue Top() const;
  const std::string& FilePath() const;
  AssetSource& Source() const;

  /// This value, with the references in and below it going through `resolver`.
  AuthoredValue WithResolver(Resolver resolver) const;
  /// The target of this value as a reference; a dangling one fails.
  Object& Resolve(bool (*accepts)(Object&), const std::type_info& wanted) const;

 private:
  struct Document;
  struct Step;

  AuthoredValue() = default;

  AuthoredValue Below(const nlohmann::ordered_json& json, Step step) const;
  /// Where it stands, such as "children[0].name"; empty for the whole file.
  std::string Place() const;
  void Expect(bool holds, const char* kind) const;

  std::shared_ptr<const Document> document_;
  std::shared_ptr<const Resolver> resolver_;
  const nlohmann::ordered_json* json_ = nullptr;
  // Shared, as the place is, by the values below it.
  std::shared_ptr<const std::string> object_;
  // The last step of the way here. Values below one share it, so that a long list under a long
  // name does not repeat that name in each of its items.
  std::shared_ptr<const Step> place_;
};

}  // namespace Engine
