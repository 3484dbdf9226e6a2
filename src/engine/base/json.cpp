#include "engine/base/json.h"

#include <map>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/base/error.h"

namespace Engine {
namespace {

// Readers recurse, so a text must not be able to nest without limit.
constexpr int kMaxDepth = 200;
// An object of this many members or more finds a key through an index.
constexpr std::size_t kIndexedFrom = 32;

/// Builds the tree as the parser reads, in time linear in the text but for a search of a sorted
/// index for each key of a large object. It refuses any value or key that has more than
/// `kMaxDepth` arrays and objects around it. A key that comes again takes the first one's place
/// and keeps the last value.
class TreeBuilder {
 public:
  explicit TreeBuilder(Json& root) : root_(root) {}

  bool null() { return Add(nullptr); }
  bool boolean(bool value) { return Add(value); }
  bool number_integer(Json::number_integer_t value) { return Add(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return Add(value); }
  bool number_float(Json::number_float_t value, const Json::string_t& /*text*/) {
    return Add(value);
  }
  bool string(Json::string_t& value) { return Add(std::move(value)); }
  bool binary(Json::binary_t& value) { return Add(Json::binary(std::move(value))); }

  bool start_object(std::size_t /*size*/) { return Open(Json::object()); }
  bool key(Json::string_t& name) {
    CheckDepth();
    member_ = &MemberOf(open_.back(), std::move(name));
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t /*size*/) { return Open(Json::array()); }
  bool end_array() { return Close(); }

  bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                   const Json::exception& error) {
    throw Error(ErrorKind::Format, error.what());
  }

 private:
  struct Container {
    Json* value;
    // Of a large object, key → place. Sorted rather than hashed, so that no choice of keys can
    // make finding one cost more than a search of the sorted keys.
    std::map<std::string, std::size_t, std::less<>> index;
  };

  void CheckDepth() const {
    if (std::ssize(open_) > kMaxDepth) throw Error(ErrorKind::Format, "nested too deeply");
  }

  template <class Value>
  bool Add(Value&& value) {
    Place(std::forward<Value>(value));
    return true;
  }

  template <class Value>
  Json& Place(Value&& value) {
    CheckDepth();
    if (open_.empty()) return root_ = Json(std::forward<Value>(value));
    Json& parent = *open_.back().value;
    if (parent.is_array()) {
      return parent.get_ref<Json::array_t&>().emplace_back(std::forward<Value>(value));
    }
    return *member_ = Json(std::forward<Value>(value));
  }

  bool Open(Json empty) {
    // A container is not moved while it is open: only its last member grows.
    open_.push_back({&Place(std::move(empty)), {}});
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  /// The object's member under `name`, added as null when it is new.
  static Json& MemberOf(Container& object, std::string name) {
    // As a list, past the map's own insertion, which would look for the key once more.
    auto& members =
        static_cast<Json::object_t::Container&>(object.value->get_ref<Json::object_t&>());
    if (object.index.empty() && members.size() >= kIndexedFrom) {
      for (std::size_t i = 0; i < members.size(); ++i) object.index.emplace(members[i].first, i);
    }
    if (object.index.empty()) {
      const auto found = std::ranges::find(members, name, &Json::object_t::value_type::first);
      if (found != members.end()) return found->second;
    } else {
      const auto [place, added] = object.index.emplace(name, members.size());
      if (!added) return members[place->second].second;
    }
    return members.emplace_back(std::move(name), nullptr).second;
  }

  Json& root_;
  std::vector<Container> open_;
  Json* member_ = nullptr;
};

}  // namespace

Json ParseJson(std::string_view text) {
  try {
    Json root;
    TreeBuilder builder(root);
    Json::sax_parse(text, &builder);
    return root;
  } catch (const Json::exception& error) {
    throw Error(ErrorKind::Format, error.what());
  }
}

}  // namespace Engine
