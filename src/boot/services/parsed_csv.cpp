/*
 * Builds string tables from comma-separated lines and answers lookups by key and column. The first
 * field is both the key and column 0, so "7,Sword,3" gives "Sword" for key "7", column 1. Both
 * tables read through one helper that turns a missing row or column into "".
 */
#include "boot/services/parsed_csv.h"

#include "boot/services/log.h"
#include "engine/base/text.h"

namespace Quarn::GameFramework {

ParsedCsv::ParsedCsv(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const std::vector<std::string> fields = Engine::Split(Engine::Trim(line), ',');
    rows[fields.front()] = fields;
  }
}

std::vector<std::string> ParsedCsv::GetKeys() const {
  std::vector<std::string> keys;
  keys.reserve(rows.size());
  for (const auto& [id, fields] : rows) keys.push_back(id);
  return keys;
}

std::string ParsedCsv::Get_FirstValue(const std::string& id) const {
  if (!ContainsId(id)) {
    Log::Error("csv缺少:" + id);
  } else if (rows.at(id).size() < 2) {
    Log::Error("csv:" + id + "配置错误");
  }
  // Also runs after either error above, and then yields "".
  return GetCol(id, 1);
}

std::string ParsedCsv::FieldOf(const Rows& table, const std::string& id, int col) {
  const auto row = table.find(id);
  return row == table.end() || col >= std::ssize(row->second) ? "" : Engine::At(row->second, col);
}

ParsedCsv_KeyIndex::ParsedCsv_KeyIndex(const std::vector<std::string>& lines, int keyIndex)
    : ParsedCsv(lines) {
  // Reads the finished `rows`, so a row replaced there never gets in here.
  for (const auto& [id, fields] : rows) rows2[Engine::At(fields, keyIndex)] = fields;
}

}  // namespace Quarn::GameFramework
