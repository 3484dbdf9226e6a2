#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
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

class AuthoredItems;

/// What a value may hold where it sizes what the player makes of it: each number in it lies
/// within [least, largest], and each list and text in it has at most `longest` items or bytes.
/// The records in it are held to limits of their own.
struct ValueLimits {
  static constexpr double kNone = std::numeric_limits<double>::infinity();

  double least = -kNone;
  double largest = kNone;
  std::optional<std::size_t> longest;

  bool HasRange() const { return least != -kNone || largest != kNone; }
  bool Any() const { return HasRange() || longest; }
};

/// A value in a JSON file of authored content. It knows where it stands, so that everything wrong
/// with it is a content error that names the file and the place.
class AuthoredValue {
 public:
  /// Answers what a path refers to among the objects of the file, if `accepts` it; else null.
  using Resolver = std::function<Object*(const std::string& path, bool (*accepts)(Object&))>;

  /// The most items of any list, and members of any record. One of many more holds nothing that
  /// the player needs, and reading it would take a large share of a phone's memory.
  static constexpr std::size_t kLongestList = std::size_t{1} << 20;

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
  /// Each item is made as it is reached, so that a long list costs no more than its JSON.
  AuthoredItems Items() const;
  /// In the order of the file.
  std::vector<std::pair<std::string, AuthoredValue>> Members() const;
  std::optional<AuthoredValue> Find(const std::string& member) const;
  /// One that must be there.
  AuthoredValue Member(const std::string& name) const;
  /// Fails for a record that has any other member.
  void AllowOnly(std::initializer_list<std::string_view> members) const;
  /// Fails, at the place of the first number, list or text that passes them.
  void Limit(const ValueLimits& limits) const;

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
  friend class AuthoredItems;
  struct Document;
  struct Step;

  AuthoredValue() = default;

  AuthoredValue Below(const nlohmann::ordered_json& json, Step step) const;
  /// An item of this list, whose step is made only once something below it needs one.
  AuthoredValue Item(const nlohmann::ordered_json& json, std::size_t index) const;
  /// The whole way here, as a step.
  std::shared_ptr<const Step> Way() const;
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
  // The index of this value in the list at `place_`, while it has no step of its own: an item of
  // a long list costs no allocation of its own.
  std::optional<std::size_t> item_;
};

/// The items of a list, as `AuthoredValue::Items` gives them.
class AuthoredItems {
 public:
  class Iterator {
   public:
    using value_type = AuthoredValue;
    using difference_type = std::ptrdiff_t;

    AuthoredValue operator*() const { return items_->operator[](index_); }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    friend class AuthoredItems;
    Iterator(const AuthoredItems* items, std::size_t index) : items_(items), index_(index) {}

    const AuthoredItems* items_ = nullptr;
    std::size_t index_ = 0;
  };

  std::size_t size() const;
  bool empty() const { return size() == 0; }
  AuthoredValue operator[](std::size_t index) const;
  AuthoredValue back() const { return (*this)[size() - 1]; }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

 private:
  friend class AuthoredValue;
  explicit AuthoredItems(AuthoredValue list) : list_(std::move(list)) {}

  AuthoredValue list_;
};

}  // namespace Engine
