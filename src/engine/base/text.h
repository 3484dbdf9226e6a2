#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Every piece between separators, empty ones included; "" has one empty piece.
std::vector<std::string> Split(std::string_view text, char separator);
/// Splits at "\r\n", "\n" or "\r". A final line end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);
/// Without the white space, Unicode's included, at both ends.
std::string Trim(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

/// A decimal integer with an optional sign and white space around it; nothing if it does not fit.
std::optional<std::int32_t> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);

/// The bytes of a text file as valid UTF-8. A byte-order mark may name UTF-16 or UTF-32.
std::string DecodeText(std::string_view bytes);

}  // namespace Engine
