/*
 * Turns markup into a flat list of characters, each stamped with the look in force where it
 * stands. Parse offers each bracketed piece to TakeTag, which opens or closes a value on one of
 * three independent stacks, or adds a sprite. A piece that it declines is appended as text,
 * character by character.
 */
#include "engine/canvas/text/rich_text.h"

#include <utf8.h>

#include <charconv>
#include <map>

namespace Engine {
namespace {

constexpr float kLargestSize = 1000;

/// What follows `name` in the tag, without its quotes.
std::optional<std::string_view> ValueOf(std::string_view tag, std::string_view name) {
  if (!tag.starts_with(name)) return std::nullopt;
  const std::string_view value = tag.substr(name.size());
  // The length check keeps a lone quote mark from counting as both the opening and the closing
  // one.
  const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
  return quoted ? value.substr(1, value.size() - 2) : value;
}

std::optional<Color> ParseColor(std::string_view text) {
  static const std::map<std::string_view, std::string_view> kNames = {
      {"black", "#000000"}, {"blue", "#0000ff"},  {"green", "#00ff00"}, {"orange", "#ff8000"},
      {"red", "#ff0000"},   {"white", "#ffffff"}, {"yellow", "#ffff00"}};
  const auto named = kNames.find(text);
  return Color::Parse(named == kNames.end() ? text : named->second);
}

std::optional<float> ParseSize(std::string_view text) {
  float size = 0;
  const auto [end, failure] = std::from_chars(text.begin(), text.end(), size);
  // The number must fill the whole value, so "40px" is refused. An empty value leaves the size at
  // 0 and is refused too.
  const bool valid = end == text.end() && size > 0 && size <= kLargestSize;
  return valid ? std::optional(size) : std::nullopt;
}

/// The values of one kind of tag, from the text's own to the innermost.
template <class T>
class TagStack {
 public:
  explicit TagStack(T outermost) : values_{outermost} {}

  T Current() const { return values_.back(); }

  template <class U>
  bool Open(std::optional<U> value) {
    if (value) values_.emplace_back(*value);
    return value.has_value();
  }

  bool Close() {
    // The outermost value stays, so Current has something to return even after a surplus closing
    // tag, which is swallowed without effect.
    if (values_.size() > 1) values_.pop_back();
    return true;
  }

 private:
  std::vector<T> values_;
};

class Parser {
 public:
  explicit Parser(float size) : size_(size) {}

  RichText Parse(std::string_view rest) && {
    while (!rest.empty()) {
      // The search also stops at a second '<': in "< <size=40>" the first bracket becomes text and
      // the tag after it is still read.
      const std::size_t close = rest.front() == '<' ? rest.find_first_of("<>", 1) : rest.npos;
      if (close != rest.npos && rest[close] == '>' && TakeTag(rest.substr(1, close - 1))) {
        rest.remove_prefix(close + 1);
        continue;
      }
      const auto* next = rest.begin();
      Append(utf8::next(next, rest.end()));
      rest = {next, rest.end()};
    }
    return std::move(text_);
  }

 private:
  bool TakeTag(std::string_view tag) {
    if (tag == "/color") return color_.Close();
    if (tag == "/size") return size_.Close();
    if (tag == "/link") return link_.Close();
    if (const auto color = ValueOf(tag, "color=")) return color_.Open(ParseColor(*color));
    if (const auto size = ValueOf(tag, "size=")) return size_.Open(ParseSize(*size));
    if (const auto id = ValueOf(tag, "link=")) {
      text_.linkIds.emplace_back(*id);
      return link_.Open(std::optional(static_cast<int>(text_.linkIds.size()) - 1));
    }
    const auto sprite = ValueOf(tag, "sprite name=");
    if (sprite) {
      // The count before the name is added is the index that the name then gets.
      Append(StyledCharacter::kSprite, static_cast<int>(text_.spriteNames.size()));
      text_.spriteNames.emplace_back(*sprite);
    }
    return sprite.has_value();
  }

  void Append(char32_t code, int sprite = -1) {
    // Dropping carriage returns leaves a single line feed of each CR LF pair.
    if (code == U'\r') return;
    text_.characters.push_back({code, size_.Current(), color_.Current(), link_.Current(), sprite});
  }

  RichText text_;
  TagStack<float> size_;
  TagStack<std::optional<Color>> color_{std::nullopt};
  TagStack<int> link_{-1};
};

}  // namespace

RichText ParseRichText(std::string_view markup, float size) {
  // Invalid bytes are replaced first because utf8::next throws on them. The repaired string lasts
  // until the end of this statement, which is enough, as the result keeps its ids and names in
  // strings of its own.
  return Parser(size).Parse(utf8::replace_invalid(std::string(markup)));
}

}  // namespace Engine
