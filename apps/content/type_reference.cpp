/*
 * Builds the Markdown reference from the descriptions that the engine's types register.
 * TypeReference makes a blank object of each type, and Section turns the type's fields into a
 * table whose defaults are read from that blank. On the way, Section gathers the records that the
 * field kinds mention into a pending list. The list is followed to its end once objects, types and
 * nodes are written, and the records come last, sorted by name.
 */
#include "content/type_reference.h"

#include <algorithm>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/type_name.h"
#include "engine/behavior/behavior_node.h"
#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/object_reader.h"
#include "engine/scene/transform.h"

namespace Quarn::Content {
namespace {

using namespace Engine;

// A pattern for Format: {0:N0} takes AuthoredValue::kLongestList.
constexpr const char* kIntroduction = R"(# Content types

The members of objects, every type that content names with "type", the nodes of behaviour graphs,
and then the records that their fields are made of. A field that a record leaves out keeps its
default, and a former name still loads into its field. A colour is "#rrggbb", "#rrggbbaa",
[r, g, b] or [r, g, b, a] from 0 to 1. Layers and sorting layers are those that the app's
`app.json` names; the defaults here are those of an app that names none of its own.

A list has at most {0:N0} items, and a record at most as many members. A field whose value
sizes what the player makes of it says how far its numbers reach and how long its lists and texts
may be; a value past that is refused as it is read.

`quarn-content types` writes this file from the types that the player knows and from the object
reader; after a change to a `Describe` or to the members that the reader takes, run
`quarn-content types > docs/content-types.md`.
)";

// Appended as it stands, without Format, so its braces are plain text.
constexpr const char* kObjects = R"(
## Objects

A template is the record of one object, and a scene is {"objects": [...]}, the records of its roots.
Every member of an object's record may be left out.
)";

/// As text of a table's cell, whose own quotes are code.
std::string Cell(const std::string& text) {
  // An unescaped bar would end the cell, even within code: "a|b" becomes "a\|b".
  std::string escaped;
  for (const char c : text) escaped += c == '|' ? "\\|" : std::string(1, c);
  return escaped;
}

/// As code in a cell of a table.
std::string Code(const std::string& text) {
  const std::string escaped = Cell(text);
  // Text that has a backtick of its own is set between double backticks with a space inside each,
  // so that the single one does not close the code.
  return text.find('`') == std::string::npos ? "`" + escaped + "`" : "`` " + escaped + " ``";
}

/// What a field's limits allow, after its kind.
std::string Limits(const ValueLimits& limits) {
  std::string text;
  if (limits.HasRange()) {
    text += Format("; numbers from {0:N0} to {1:N0}", limits.least, limits.largest);
  }
  if (limits.longest) text += Format("; each list and text at most {0:N0} long", *limits.longest);
  return text;
}

// Told from the blank's dynamic type. A type that is neither a component nor an asset gets no
// sentence.
std::string WhatItIs(const Authored& blank) {
  if (dynamic_cast<const Component*>(&blank)) return "A component.\n\n";
  if (dynamic_cast<const Asset*>(&blank))
    return "An asset: a file of its own, or a record in place.\n\n";
  return "";
}

/// Its section, and the records that its fields are made of.
std::string Section(const std::string& name, const std::string& what, const FieldList& fields,
                    const void* blank, std::vector<const RecordType*>& records) {
  std::string text = "\n### `" + name + "`\n\n" + what;
  if (fields.All().empty()) return text + "It has no fields.\n";
  text += "| field | kind | default | formerly |\n|---|---|---|---|\n";
  for (const auto& field : fields.All()) {
    const FieldKind kind = field->Kind();
    records.insert(records.end(), kind.records.begin(), kind.records.end());
    std::string former;
    // The first name is the current one and the others are former: names "speed", "pace", "rate"
    // give "pace, rate" in the last column.
    for (std::size_t i = 1; i < field->names.size(); ++i) {
      former += (i > 1 ? ", " : "") + Code(field->names[i]);
    }
    std::string value;
    try {
      value = field->Write(blank);
    } catch (const Error& error) {
      // A default that cannot be written stops the whole reference. The error keeps its kind and
      // gains the type and field, which the field alone does not tell.
      throw Error(error.Kind(),
                  Format("{0}.{1}: {2}", name, field->names.front(), error.Message()));
    }
    text += "| " + Code(field->names.front()) + " | " + Cell(kind.text + Limits(field->limits)) +
            " | " + Code(value) + " | " + former + " |\n";
  }
  return text;
}

/// Its section, for members that the object reader takes itself.
std::string Section(const std::string& name, const std::string& what,
                    std::span<const ReaderMember> members) {
  std::string text = "\n### " + name + "\n\n" + what;
  text += "| member | kind | default | what it means |\n|---|---|---|---|\n";
  for (const ReaderMember& member : members) {
    text += "| " + Code(std::string(member.name)) + " | " + Cell(std::string(member.kind)) + " | " +
            Cell(std::string(member.byDefault)) + " | " + Cell(std::string(member.meaning)) +
            " |\n";
  }
  return text;
}

// Object and component members come from the reader's own tables, while a transform is described
// by fields like any type, so it alone can add to `records` here.
std::string ObjectSections(std::vector<const RecordType*>& records) {
  std::string text = kObjects;
  text += Section("An object", "", ObjectReader::ObjectMembers());
  const auto blank = std::make_shared<Transform>();
  text +=
      Section("Transform",
              "The fields of an object's transform, which are members of the object's record.\n\n",
              FieldsOf<Transform>(), blank.get(), records);
  text += Section("A component",
                  "A record in an object's \"components\" has these members besides the fields of "
                  "its type.\n\n",
                  ObjectReader::ComponentMembers());
  return text;
}

}  // namespace

std::string TypeReference() {
  std::string text = Format(kIntroduction, AuthoredValue::kLongestList);
  std::vector<const RecordType*> pending;
  text += ObjectSections(pending);

  text += "\n## Types\n";
  for (const auto& [name, type] : Types::All()) {
    const std::shared_ptr<Authored> blank = type->create();
    // The cast gives the address of the whole object, which can differ from that of its Authored
    // part when a type has several bases. The fields read through this address.
    text += Section(name, WhatItIs(*blank), type->fields(), dynamic_cast<const void*>(blank.get()),
                    pending);
  }

  text += "\n## Behaviour nodes\n";
  std::vector<const NodeType*> nodes = NodeType::All();
  // Names shown to people may repeat, so the id settles ties and the order does not hang on that
  // of NodeType::All.
  std::ranges::sort(nodes, {}, [](const NodeType* node) {
    return std::pair(node->description.displayName, node->description.id);
  });
  for (const NodeType* node : nodes) {
    const NodeDescription& about = node->description;
    std::string what = "A graph names it " + Code(about.id) + ".";
    if (!about.description.empty()) what += " " + about.description;
    if (!about.story.empty()) what += " It reads: " + about.story;
    const std::shared_ptr<Authored> blank = node->type->create();
    text += Section(about.displayName, what + "\n\n", node->type->fields(),
                    dynamic_cast<const void*>(blank.get()), pending);
  }

  // Records are known by their simple names, and a record's fields may hold further records.
  std::map<std::string, const RecordType*> records;
  // Each record is opened once, when its name is first added, so records that hold one another
  // still come to an end. If A holds B and B holds A, A adds B, B adds A again, and that second A
  // is found known and dropped.
  while (!pending.empty()) {
    const RecordType* record = pending.back();
    pending.pop_back();
    const auto [known, added] = records.emplace(SimpleTypeName(record->type), record);
    if (added) {
      for (const auto& field : record->fields().All()) {
        const FieldKind kind = field->Kind();
        pending.insert(pending.end(), kind.records.begin(), kind.records.end());
      }
    } else if (known->second->type != record->type) {
      throw Error(ErrorKind::DuplicateKey,
                  Format("the records {0} and {1} have the same name", FullTypeName(record->type),
                         FullTypeName(known->second->type)));
    }
  }
  text += "\n## Records\n";
  for (const auto& [name, record] : records) {
    // Filled by Section and then dropped, since the loop above has already followed these records.
    std::vector<const RecordType*> inner;
    // The blank is a temporary that lives until the end of this statement, long enough for Section
    // to read the defaults.
    text += Section(name, "", record->fields(), record->blank().get(), inner);
  }
  return text;
}

}  // namespace Quarn::Content
