#pragma once

#include <tsl/ordered_map.h>

#include <string>
#include <vector>

namespace Quarn::GameFramework {

/// Comma-separated rows, without quoting, keyed by their first field. A later row replaces an
/// earlier one of the same key.
class ParsedCsv {
 public:
  explicit ParsedCsv(const std::vector<std::string>& lines);

  int Count() const { return static_cast<int>(rows.size()); }
  bool ContainsId(const std::string& id) const { return rows.contains(id); }
  std::vector<std::string> GetKeys() const;

  /// The row's second field. Where there is none it logs an error and answers "".
  std::string Get_FirstValue(const std::string& id) const;
  /// "" where the row or the column is missing.
  std::string GetCol(const std::string& id, int col) const { return FieldOf(rows, id, col); }

 protected:
  using Rows = tsl::ordered_map<std::string, std::vector<std::string>>;

  static std::string FieldOf(const Rows& table, const std::string& id, int col);

  Rows rows;
};

/// A table whose rows are also keyed by their field `keyIndex`, which each must have.
class ParsedCsv_KeyIndex : public ParsedCsv {
 public:
  ParsedCsv_KeyIndex(const std::vector<std::string>& lines, int keyIndex);

  std::string GetColById2(const std::string& id2, int col) const {
    return FieldOf(rows2, id2, col);
  }

 private:
  Rows rows2;
};

}  // namespace Quarn::GameFramework
