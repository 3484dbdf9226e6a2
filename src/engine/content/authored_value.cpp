/*
 * Reads a parsed JSON file through light values that each point at a node of one shared document
 * and remember the way to it. Going down with Find, Members or Items copies the value and extends
 * that way, a chain of steps linked from the last back to the first. Fail walks the chain to put
 * the place into its message. Each value shares ownership of the document, so its raw JSON pointer
 * stays valid as long as the tree is not changed.
 */
#include "engine/content/authored_value.h"

#include <algorithm>
#include <limits>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <ranges>

#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/base/type_name.h"
#include "engine/content/content_problems.h"

namespace Engine {
namespace {

constexpr const char* kOutOfMemory = "there is not enough memory to read it";

// The items of a list, or the bytes of a text.
std::size_t Length(const Json& json) {
  if (json.is_string()) return json.get_ref<const std::string&>().size();
  // Any other kind counts as 0, so a length limit does not reject a boolean, a null or a record.
  return json.is_array() ? json.size() : 0;
}

bool Within(const Json& json, const ValueLimits& limits) {
  if (json.is_number()) {
    const auto number = json.get<double>();
    return number >= limits.least && number <= limits.largest;
  }
  return !limits.longest || Length(json) <= *limits.longest;
}

}  // namespace

struct AuthoredValue::Document {
  std::string path;
  AssetSource& source;
  Json root;
};

// One link of the way. It points only upward and is constant once shared, so many values below can
// hang from the same step.
struct AuthoredValue::Step {
  std::shared_ptr<const Step> from;
  std::string member;  // unless it is an item of a list
  std::optional<std::size_t> item;
};

AuthoredValue AuthoredValue::Parse(const AssetFile& file) {
  AuthoredValue value;
  try {
    value.document_ = std::make_shared<Document>(file.path, file.source, ParseJson(file.bytes));
  } catch (const Error& error) {
    // Fail needs the document, which does not exist yet, so the path is put in front here.
    throw Error(ErrorKind::Content, file.path + ": " + error.Message());
  } catch (const std::bad_alloc&) {
    throw Error(ErrorKind::Content, file.path + ": " + kOutOfMemory);
  }
  value.json_ = &value.document_->root;
  return value;
}

bool AuthoredValue::IsNull() const { return json_->is_null(); }

bool AuthoredValue::IsInteger() const { return json_->is_number_integer(); }

bool AuthoredValue::IsNumber() const { return json_->is_number(); }

bool AuthoredValue::IsText() const { return json_->is_string(); }

bool AuthoredValue::IsList() const { return json_->is_array(); }

bool AuthoredValue::IsRecord() const { return json_->is_object(); }

bool AuthoredValue::AsBool() const {
  Expect(json_->is_boolean(), "true or false");
  return json_->get<bool>();
}

std::int64_t AuthoredValue::AsInteger() const {
  Expect(IsInteger(), "a whole number");
  // The parser stores whole numbers that are not negative as unsigned, and the conversion below
  // would wrap a large one: 9223372036854775808 would turn negative.
  if (json_->is_number_unsigned() && !std::in_range<std::int64_t>(json_->get<std::uint64_t>())) {
    Fail("the number is out of range");
  }
  return json_->get<std::int64_t>();
}

double AuthoredValue::AsNumber() const {
  Expect(IsNumber(), "a number");
  const auto number = json_->get<double>();
  // The bound is that of a float although a double is returned, so a later narrowing stays finite:
  // 1e38 passes and 1e39 fails.
  if (std::abs(number) > std::numeric_limits<float>::max()) Fail("the number is out of range");
  return number;
}

std::string AuthoredValue::AsText() const {
  Expect(IsText(), "a text");
  return json_->get<std::string>();
}

AuthoredItems AuthoredValue::Items() const {
  Expect(IsList(), "a list");
  if (json_->size() > kLongestList) {
    Fail(Format("the list has {0} items, and one may have at most {1:N0}", json_->size(),
                kLongestList));
  }
  // Its own step is made once, not once for each item.
  AuthoredValue list = *this;
  list.place_ = Way();
  // With no index left on the list, Way hands each item the shared step instead of allocating one.
  list.item_ = std::nullopt;
  return AuthoredItems(std::move(list));
}

std::vector<std::pair<std::string, AuthoredValue>> AuthoredValue::Members() const {
  Expect(IsRecord(), "an object");
  if (json_->size() > kLongestList) {
    Fail(Format("the record has {0} members, and one may have at most {1:N0}", json_->size(),
                kLongestList));
  }
  std::vector<std::pair<std::string, AuthoredValue>> members;
  for (const auto& [name, member] : json_->items()) {
    // `member` refers into the document's own tree, not to a copy, so Below may keep its address.
    members.emplace_back(name, Below(member, {.member = name}));
  }
  return members;
}

// Only an absent member gives nullopt; one that is written as null is found, and answers IsNull.
std::optional<AuthoredValue> AuthoredValue::Find(const std::string& member) const {
  Expect(IsRecord(), "an object");
  const auto found = json_->find(member);
  if (found == json_->end()) return std::nullopt;
  return Below(*found, {.member = member});
}

AuthoredValue AuthoredValue::Member(const std::string& name) const {
  const std::optional<AuthoredValue> member = Find(name);
  if (!member) Fail("\"" + name + "\" is missing");
  return *member;
}

void AuthoredValue::AllowOnly(std::initializer_list<std::string_view> members) const {
  for (const auto& [name, value] : Members()) {
    ContentProblems::Recover([&] {
      if (std::ranges::count(members, name) == 0) value.Fail("unknown field \"" + name + "\"");
    });
  }
}

// Goes down through nested lists and stops at records. With a range from 0 to 10, [[1, 20]] fails
// at "[0][1]": the inner list gets a check of its own, 1 passes as raw JSON, and a value is made
// for 20 so that the failure can name its place.
void AuthoredValue::Limit(const ValueLimits& limits) const {
  if (!Within(*json_, limits)) {
    if (json_->is_number()) {
      Fail(Format("{0} is out of range: it may be from {1:N0} to {2:N0}", json_->dump(),
                  limits.least, limits.largest));
    }
    // What is not a number can fail Within only by its length, so `longest` is set here.
    Fail(Format(json_->is_string() ? "the text has {0} bytes, and may have at most {1:N0}"
                                   : "the list has {0} items, and may have at most {1:N0}",
                Length(*json_), *limits.longest));
  }
  if (!json_->is_array()) return;
  std::size_t index = 0;
  for (const Json& item : *json_) {
    if (item.is_structured() || !Within(item, limits)) Item(item, index).Limit(limits);
    ++index;
  }
}

// Without an object the message reads like "Shop.json at children[0].name: expected a text, found
// number"; for the whole file the " at " part is left out.
void AuthoredValue::Fail(const std::string& problem) const {
  const std::string place = Place();
  if (object_) {
    throw Error(ErrorKind::Content, Format("{0}: {1}: {2}{3}{4}", FilePath(), *object_, place,
                                           place.empty() ? "" : ": ", problem));
  }
  throw Error(ErrorKind::Content,
              Format("{0}{1}{2}: {3}", FilePath(), place.empty() ? "" : " at ", place, problem));
}

void AuthoredValue::FailForMemory() const { Fail(kOutOfMemory); }

void AuthoredValue::Blame(const std::function<void()>& step) const {
  try {
    step();
  } catch (const ContentProblems::Noted&) {
    // Its mistake is already noted, so it must pass unchanged; the last handler would turn it into
    // a second one.
    throw;
  } catch (const std::bad_alloc&) {
    FailForMemory();
  } catch (...) {
    // Whatever the step threw leaves as a content error. Nested calls each put their own place in
    // front, the outermost first.
    Fail(CaughtError().Message());
  }
}

// Only the naming changes, not the JSON it points at. The way so far is dropped, so places below
// start from `place`, or from nothing if that is empty.
AuthoredValue AuthoredValue::At(std::string object, std::string place) const {
  AuthoredValue value = *this;
  value.object_ = object.empty() ? nullptr : std::make_shared<const std::string>(std::move(object));
  value.place_ =
      place.empty() ? nullptr : std::make_shared<const Step>(Step{.member = std::move(place)});
  value.item_ = std::nullopt;
  return value;
}

// The resolver is kept, while the object's name and the way are cleared, as they belong to the
// value it came from.
AuthoredValue AuthoredValue::Top() const {
  AuthoredValue top = *this;
  top.json_ = &document_->root;
  top.place_ = nullptr;
  top.item_ = std::nullopt;
  top.object_ = nullptr;
  return top;
}

const std::string& AuthoredValue::FilePath() const { return document_->path; }

AssetSource& AuthoredValue::Source() const { return document_->source; }

AuthoredValue AuthoredValue::WithResolver(Resolver resolver) const {
  AuthoredValue value = *this;
  value.resolver_ = std::make_shared<Resolver>(std::move(resolver));
  return value;
}

Object& AuthoredValue::Resolve(bool (*accepts)(Object&), const std::type_info& wanted) const {
  const std::string path = AsText();
  // Without a resolver every reference counts as dangling.
  Object* target = resolver_ ? (*resolver_)(path, accepts) : nullptr;
  if (!target) Fail(Format("there is no {0} at \"{1}\"", SimpleTypeName(wanted), path));
  return *target;
}

AuthoredValue AuthoredValue::Below(const Json& json, Step step) const {
  AuthoredValue value = *this;
  value.json_ = &json;
  // Way turns an index that is still pending into a step, so that "name" below children[0] is
  // linked to [0], and that to "children".
  step.from = Way();
  value.place_ = std::make_shared<const Step>(std::move(step));
  value.item_ = std::nullopt;
  return value;
}

AuthoredValue AuthoredValue::Item(const Json& json, std::size_t index) const {
  AuthoredValue value = *this;
  value.json_ = &json;
  value.place_ = Way();
  value.item_ = index;
  return value;
}

// Allocates a new step on each call while an index is pending; otherwise it shares the last step,
// which is null for the whole file.
std::shared_ptr<const AuthoredValue::Step> AuthoredValue::Way() const {
  return item_ ? std::make_shared<const Step>(Step{.from = place_, .item = item_}) : place_;
}

std::string AuthoredValue::Place() const {
  std::vector<const Step*> steps;
  const std::shared_ptr<const Step> way = Way();
  // The steps are plain pointers, kept alive by `way`. They come last first, hence the reversed
  // walk below.
  for (const Step* step = way.get(); step; step = step->from.get()) steps.push_back(step);
  std::string place;
  for (const Step* step : std::views::reverse(steps)) {
    if (step->item) {
      place += "[" + std::to_string(*step->item) + "]";
    } else {
      if (!place.empty()) place += '.';
      place += step->member;
    }
  }
  return place;
}

void AuthoredValue::Expect(bool holds, const char* kind) const {
  if (!holds) Fail(Format("expected {0}, found {1}", kind, json_->type_name()));
}

std::size_t AuthoredItems::size() const { return list_.json_->size(); }

// The index must be below size(), as it is not checked here.
AuthoredValue AuthoredItems::operator[](std::size_t index) const {
  return list_.Item((*list_.json_)[index], index);
}

}  // namespace Engine
