/*
 * Turns a type's list of member pointers into the means to read, clone, animate, describe and
 * write its instances. `Add` wraps each member in a `Field` that knows the member's type, and
 * overloads picked by that type do the work, with lists, maps, optionals and records calling on
 * the overloads of their parts. The lists and type descriptions are function statics, built once
 * on first use, so pointers to them can be kept. Owners travel as `void*`, so a list must be given
 * an instance of exactly the type it was built for.
 */
#pragma once

#include <concepts>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/enum_names.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/type_name.h"
#include "engine/content/asset_kind.h"
#include "engine/content/authored_value.h"
#include "engine/content/type_info.h"

namespace Engine {

/// A type lists its authored fields once, and loading and cloning follow from that list:
///
///     void LocLabel::Describe(Engine::Fields<LocLabel>& fields) {
///       fields.Add("Key", &LocLabel::Key).Formerly("I18nKey");
///       fields.Add("ParamList", &LocLabel::ParamList);
///     }
///     ENGINE_REGISTER_TYPE(LocLabel);
///
/// A field is a number, bool, text, named enumeration, vector ([x, y]), colour ("#rrggbbaa" or
/// [r, g, b, a]), rectangle ([x, y, width, height]), `Ref` (a path among the file's objects),
/// `shared_ptr` to an asset (its address, or its record in place), a record with a `Describe` of
/// its own, or a vector, optional or text-keyed map of those. Another kind of value joins them
/// with overloads of `ReadAuthored`, `FieldKindOf` and `WriteAuthored` in its namespace.
template <class T>
class Fields : public FieldList {
 public:
  template <class Value, class Owner>
  Field& Add(std::string name, Value Owner::* member);

  /// Adds the fields of a base class. A class without a `Describe` of its own has them anyway.
  template <class Base>
  void Include();
};

// Also true of a class that merely inherits `Describe`, which `FieldsOf` has to tell apart. An
// overloaded `Describe` does not count, as its address would be ambiguous.
template <class T>
concept Described = requires { &T::Describe; };

// Never called, only used in `decltype`: from the parameter of `Describe` it deduces the class
// that the function was written for.
template <class Owner>
Owner* OwnerOfDescribe(void (*describe)(Fields<Owner>&));

template <class T>
const FieldList& FieldsOf() {
  static const Fields<T> list = [] {
    Fields<T> fields;
    // An inherited `Describe` takes the `Fields` of its base, which `Fields<T>` does not convert
    // to, so this test passes only for a `Describe` that accepts T's own list. The second branch
    // then includes the base's fields. A type with neither gets an empty list.
    if constexpr (requires { T::Describe(fields); }) {
      T::Describe(fields);
    } else if constexpr (Described<T>) {
      fields.template Include<std::remove_pointer_t<decltype(OwnerOfDescribe(&T::Describe))>>();
    }
    return fields;
  }();
  return list;
}

template <class T>
const TypeInfo& TypeOf() {
  // Holds `FieldsOf<T>` as a function and does not call it, so registering a type during static
  // initialisation does not yet run its `Describe`.
  static const TypeInfo info{
      typeid(T), []() -> std::shared_ptr<Authored> { return std::make_shared<T>(); }, FieldsOf<T>};
  return info;
}

template <Described T>
const RecordType& RecordTypeOf() {
  // A `shared_ptr<const void>` made from a typed one still destroys the object as a T.
  static const RecordType type{typeid(T), FieldsOf<T>, [] {
                                 return std::shared_ptr<const void>(std::make_shared<const T>());
                               }};
  return type;
}

template <class T>
const AssetKind& KindOf() {
  static const AssetKind kind = [] {
    // `dynamic_cast` lets an asset of a derived class count as this kind.
    AssetKind made{typeid(T), [](Asset& asset) { return dynamic_cast<T*>(&asset) != nullptr; }};
    if constexpr (requires { &T::FromFile; }) {
      made.fromFile = [](const AssetFile& file) -> std::shared_ptr<Asset> {
        return T::FromFile(file);
      };
    }
    // `TypeOf` creates instances with no arguments, so a type that can't be made that way is not
    // offered as a record in place.
    if constexpr (Described<T> && std::default_initializable<T>) made.described = &TypeOf<T>();
    return made;
  }();
  return kind;
}

// Reading, by the kind of value.

void ReadAuthored(const AuthoredValue& from, bool& to);
void ReadAuthored(const AuthoredValue& from, float& to);
void ReadAuthored(const AuthoredValue& from, double& to);
void ReadAuthored(const AuthoredValue& from, std::string& to);
void ReadAuthored(const AuthoredValue& from, Vec2& to);
/// Two numbers leave z as it was.
void ReadAuthored(const AuthoredValue& from, Vec3& to);
void ReadAuthored(const AuthoredValue& from, Vec4& to);
void ReadAuthored(const AuthoredValue& from, Vec2i& to);
void ReadAuthored(const AuthoredValue& from, Vec3i& to);
void ReadAuthored(const AuthoredValue& from, Color& to);
void ReadAuthored(const AuthoredValue& from, Rect& to);
std::int64_t ReadEnumValue(const AuthoredValue& from, const EnumNames& names);

// Starts from a fresh T, so whatever the content leaves out has that type's default. A failure
// that is thrown leaves the caller's own value alone.
template <class T>
T ReadAs(const AuthoredValue& from) {
  T value{};
  ReadAuthored(from, value);
  return value;
}

// The range is checked before the cast, so 300 for an 8-bit unsigned field fails and does not wrap
// to 44. `bool` is integral too, but its plain overload is preferred to this template.
template <std::integral T>
void ReadAuthored(const AuthoredValue& from, T& to) {
  if (!std::in_range<T>(from.AsInteger())) from.Fail("the number is out of range");
  to = static_cast<T>(from.AsInteger());
}

template <NamedEnum T>
void ReadAuthored(const AuthoredValue& from, T& to) {
  // `to` is passed to `NamesOf` to select the enumeration by its type.
  to = static_cast<T>(ReadEnumValue(from, NamesOf(to)));
}

// Reads into the record as it stands, so members that the content omits keep what the owner's
// constructor gave them. Items of a list differ: each starts fresh, through `ReadAs`.
template <Described T>
void ReadAuthored(const AuthoredValue& from, T& to) {
  FieldsOf<T>().Read(&to, from);
}

template <class T>
void ReadAuthored(const AuthoredValue& from, Ref<T>& to) {
  // Tests a candidate by `dynamic_cast`, so an object of a class derived from T is accepted as
  // well.
  const auto accepts = [](Object& object) { return dynamic_cast<T*>(&object) != nullptr; };
  to = from.IsNull() ? nullptr : Ref<Object>(from.Resolve(accepts, typeid(T))).As<T>();
}

template <class T>
void ReadAuthored(const AuthoredValue& from, std::shared_ptr<T>& to) {
  static_assert(std::derived_from<T, Asset>, "only assets are shared");
  // The static cast checks nothing: it relies on the kind to have returned a T or null.
  to = std::static_pointer_cast<T>(KindOf<T>().Read(from));
}

template <class T>
void ReadAuthored(const AuthoredValue& from, std::optional<T>& to) {
  // Null empties it. Any other value replaces the one held and is not merged into it.
  to = from.IsNull() ? std::nullopt : std::optional(ReadAs<T>(from));
}

// Content replaces the list that the owner began with and does not add to it. If an item throws,
// the items before it stay in the list.
template <class T>
void ReadAuthored(const AuthoredValue& from, std::vector<T>& to) {
  const AuthoredItems items = from.Items();
  to.clear();
  to.reserve(items.size());
  for (const AuthoredValue& item : items) to.push_back(ReadAs<T>(item));
}

template <class T>
void ReadAuthored(const AuthoredValue& from, std::map<std::string, T>& to) {
  to.clear();
  // `emplace` keeps the first of two equal names.
  for (const auto& [name, member] : from.Members()) to.emplace(name, ReadAs<T>(member));
}

// Describing, for the reference of authored types: how a kind of value is authored, and a value
// as the JSON that content would write for it.

FieldKind FieldKindOf(std::type_identity<bool>);
FieldKind FieldKindOf(std::type_identity<float>);
FieldKind FieldKindOf(std::type_identity<double>);
FieldKind FieldKindOf(std::type_identity<std::string>);
FieldKind FieldKindOf(std::type_identity<Vec2>);
FieldKind FieldKindOf(std::type_identity<Vec3>);
FieldKind FieldKindOf(std::type_identity<Vec4>);
FieldKind FieldKindOf(std::type_identity<Vec2i>);
FieldKind FieldKindOf(std::type_identity<Vec3i>);
FieldKind FieldKindOf(std::type_identity<Color>);
FieldKind FieldKindOf(std::type_identity<Rect>);
FieldKind EnumKind(const EnumNames& names);

std::string WriteAuthored(bool from);
std::string WriteAuthored(float from);
std::string WriteAuthored(double from);
std::string WriteAuthored(const std::string& from);
std::string WriteAuthored(Vec2 from);
std::string WriteAuthored(Vec3 from);
std::string WriteAuthored(Vec4 from);
std::string WriteAuthored(Vec2i from);
std::string WriteAuthored(Vec3i from);
std::string WriteAuthored(Color from);
std::string WriteAuthored(Rect from);
/// Values already written, as a list.
std::string WriteList(const std::vector<std::string>& items);
/// Members written by `WriteMember`, as a record.
std::string WriteRecord(const std::vector<std::string>& members);
std::string WriteMember(const std::string& name, const std::string& value);
/// An asset that was made in code has no address, so it is written as its record where it has one.
std::string WriteAsset(const Asset* asset, const AssetKind& kind);
/// An object is written as its path from the root of its template.
std::string WriteReference(const Object* object);

// Declared ahead because the templates below call one another for nested types. For a
// `std::vector<int>`, lookup by argument searches only `std`, so an overload declared after its
// caller would not be found. Reading needs no such declarations, since its `AuthoredValue`
// argument brings this namespace into the search.
template <std::integral T>
FieldKind FieldKindOf(std::type_identity<T>);
template <NamedEnum T>
FieldKind FieldKindOf(std::type_identity<T>);
template <Described T>
FieldKind FieldKindOf(std::type_identity<T>);
template <class T>
FieldKind FieldKindOf(std::type_identity<Ref<T>>);
template <class T>
FieldKind FieldKindOf(std::type_identity<std::shared_ptr<T>>);
template <class T>
FieldKind FieldKindOf(std::type_identity<std::optional<T>>);
template <class T>
FieldKind FieldKindOf(std::type_identity<std::vector<T>>);
template <class T>
FieldKind FieldKindOf(std::type_identity<std::map<std::string, T>>);

template <std::integral T>
std::string WriteAuthored(T from);
template <NamedEnum T>
std::string WriteAuthored(T from);
template <Described T>
std::string WriteAuthored(const T& from);
template <class T>
std::string WriteAuthored(const Ref<T>& from);
template <class T>
std::string WriteAuthored(const std::shared_ptr<T>& from);
template <class T>
std::string WriteAuthored(const std::optional<T>& from);
template <class T>
std::string WriteAuthored(const std::vector<T>& from);
template <class T>
std::string WriteAuthored(const std::map<std::string, T>& from);

// `type_identity` passes the type along without making a value of it. It also brings the namespace
// of T into the lookup, which is how an overload that stands beside T is found.
template <class T>
FieldKind KindOfValue() {
  return FieldKindOf(std::type_identity<T>());
}

template <std::integral T>
FieldKind FieldKindOf(std::type_identity<T> /*integer*/) {
  return {"integer"};
}

template <NamedEnum T>
FieldKind FieldKindOf(std::type_identity<T> /*enumeration*/) {
  return EnumKind(NamesOf(T{}));
}

template <Described T>
FieldKind FieldKindOf(std::type_identity<T> /*record*/) {
  // Carries the record's type along with the text, so a reader of the kind can go on to describe
  // that record's own fields.
  return {"`" + SimpleTypeName(typeid(T)) + "`", {&RecordTypeOf<T>()}};
}

template <class T>
FieldKind FieldKindOf(std::type_identity<Ref<T>> /*reference*/) {
  // Names the target but lists no record, because the value is a path and not made of the target's
  // fields.
  return {"path to a `" + SimpleTypeName(typeid(T)) + "`"};
}

template <class T>
FieldKind FieldKindOf(std::type_identity<std::shared_ptr<T>> /*asset*/) {
  return {"`" + SimpleTypeName(typeid(T)) + "` asset"};
}

template <class T>
FieldKind FieldKindOf(std::type_identity<std::optional<T>> /*optional*/) {
  FieldKind kind = KindOfValue<T>();
  kind.text += " or null";
  return kind;
}

template <class T>
FieldKind FieldKindOf(std::type_identity<std::vector<T>> /*list*/) {
  // Only the text is changed, so the records of the item type stay in the result. Wrappers nest
  // from the inside out: a map of lists of integers reads "record: name to list of integer".
  FieldKind kind = KindOfValue<T>();
  kind.text = "list of " + kind.text;
  return kind;
}

template <class T>
FieldKind FieldKindOf(std::type_identity<std::map<std::string, T>> /*map*/) {
  FieldKind kind = KindOfValue<T>();
  kind.text = "record: name to " + kind.text;
  return kind;
}

template <std::integral T>
std::string WriteAuthored(T from) {
  return std::to_string(from);
}

template <NamedEnum T>
std::string WriteAuthored(T from) {
  return WriteAuthored(EnumName(from));
}

template <Described T>
std::string WriteAuthored(const T& from) {
  return FieldsOf<T>().Write(&from);
}

template <class T>
std::string WriteAuthored(const Ref<T>& from) {
  // Goes through `Object` so that one plain function serves every target type.
  return WriteReference(from.template As<Object>().Get());
}

template <class T>
std::string WriteAuthored(const std::shared_ptr<T>& from) {
  return WriteAsset(from.get(), KindOf<T>());
}

template <class T>
std::string WriteAuthored(const std::optional<T>& from) {
  return from ? WriteAuthored(*from) : "null";
}

template <class T>
std::string WriteAuthored(const std::vector<T>& from) {
  std::vector<std::string> items;
  for (const T& item : from) items.push_back(WriteAuthored(item));
  return WriteList(items);
}

template <class T>
std::string WriteAuthored(const std::map<std::string, T>& from) {
  std::vector<std::string> members;
  // A `std::map` is walked in key order, so the same content gives the same text each time.
  for (const auto& [name, member] : from)
    members.push_back(WriteMember(name, WriteAuthored(member)));
  return WriteRecord(members);
}

/// Points the references within a copied value at the clones of their targets.
template <class T>
void RemapReferences(T& value, const CloneMap& clones) {
  // The branches recognise a type by its shape, and a `Ref` by its `As`. A type that fits none,
  // such as a number or a `shared_ptr`, is left as it is, so a clone shares its assets with the
  // original.
  if constexpr (requires { value.template As<Object>(); }) {
    const auto clone = clones.find(value.template As<Object>().Get());
    using Target = std::remove_pointer_t<decltype(value.Get())>;
    // A target outside the cloned set has no entry, and the reference goes on pointing at it.
    if (clone != clones.end()) value = Ref<Object>(clone->second).As<Target>();
  } else if constexpr (Described<T>) {
    // The record is both owner and original here: each member is assigned to itself, and then the
    // references within it are remapped.
    FieldsOf<T>().Copy(&value, &value, clones);
  } else if constexpr (requires { value.has_value(); }) {
    if (value) RemapReferences(*value, clones);
  } else if constexpr (requires { typename T::mapped_type; }) {
    for (auto& entry : value) RemapReferences(entry.second, clones);
  } else if constexpr (requires { requires std::is_class_v<typename T::value_type>; }) {
    // Only items of class type can hold references. This passes over a list of floats, and also
    // text, whose items are characters.
    for (auto& item : value) RemapReferences(item, clones);
  }
}

// Takes as many components as the type has: from (1, 2, 3, 4) a float gets 1 and a `Vec2` gets (1,
// 2). The types must match exactly, so a double, an integer or a rectangle answers false and is
// left unchanged.
template <class T>
bool TakeNumbers(T& value, Vec4 numbers) {
  if constexpr (std::same_as<T, float>) {
    value = numbers.x;
  } else if constexpr (std::same_as<T, Color>) {
    value = Color::From(numbers);
  } else if constexpr (std::same_as<T, Vec2> || std::same_as<T, Vec3> || std::same_as<T, Vec4>) {
    value = T(numbers);
  } else {
    return false;
  }
  return true;
}

// Adding a member does not ask for the field list of its type; that waits until a value is read,
// copied or written. So a record may hold a list of its own kind without its `Describe` being
// entered again.
template <class T>
template <class Value, class Owner>
Field& Fields<T>::Add(std::string name, Value Owner::* member) {
  struct MemberField final : Field {
    Value Owner::* member = nullptr;

    // `Owner` may be a base of T, as it is for the address of an inherited member. The pointer
    // must therefore become a `T*` first: a base can lie at another offset, and a cast from
    // `void*` straight to `Owner` would miss it.
    Value& In(void* owner) const { return static_cast<T*>(owner)->*member; }
    const Value& In(const void* owner) const { return static_cast<const T*>(owner)->*member; }
    void Read(void* owner, const AuthoredValue& value) const override {
      ReadAuthored(value, In(owner));
    }
    void Copy(void* owner, void* original, const CloneMap& clones) const override {
      // Assigns first and remaps second, because the copied references still point at the
      // original's targets.
      RemapReferences(In(owner) = In(original), clones);
    }
    bool Animate(void* owner, Vec4 numbers) const override {
      return TakeNumbers(In(owner), numbers);
    }
    FieldKind Kind() const override { return KindOfValue<Value>(); }
    std::string Write(const void* owner) const override { return WriteAuthored(In(owner)); }
  };
  auto field = std::make_unique<MemberField>();
  field->member = member;
  return FieldList::Add(std::move(field), {std::move(name)});
}

template <class T>
template <class Base>
void Fields<T>::Include() {
  // Passes each call on to the base's field, which expects a pointer to exactly a `Base`. The
  // detour through `T*` lets the compiler adjust the address where the base does not lie at the
  // start.
  struct InheritedField final : Field {
    // Points into the base's static list, which is never changed once built.
    const Field* inBase = nullptr;

    static Base* BaseOf(void* owner) { return static_cast<T*>(owner); }
    static const Base* BaseOf(const void* owner) { return static_cast<const T*>(owner); }
    void Read(void* owner, const AuthoredValue& value) const override {
      inBase->Read(BaseOf(owner), value);
    }
    void Copy(void* owner, void* original, const CloneMap& clones) const override {
      inBase->Copy(BaseOf(owner), BaseOf(original), clones);
    }
    bool Animate(void* owner, Vec4 numbers) const override {
      return inBase->Animate(BaseOf(owner), numbers);
    }
    FieldKind Kind() const override { return inBase->Kind(); }
    std::string Write(const void* owner) const override { return inBase->Write(BaseOf(owner)); }
  };
  for (const auto& inBase : FieldsOf<Base>().All()) {
    auto field = std::make_unique<InheritedField>();
    field->inBase = inBase.get();
    // `FieldList::Read` checks the limits of the field it finds in its own list, so without this
    // copy a limit set in the base's `Describe` would not hold for T.
    field->limits = inBase->limits;
    // Former names come along too, so old content loads into derived types as well.
    FieldList::Add(std::move(field), inBase->names);
  }
}

}  // namespace Engine

/// Lets authored content name a component or asset type. Stands in the type's source file, in its
/// namespace.
#define ENGINE_REGISTER_TYPE(Type)                      \
  [[maybe_unused]] static const bool registered##Type = \
      (::Engine::Types::Register(::Engine::TypeOf<Type>()), true)
