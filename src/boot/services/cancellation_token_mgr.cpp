/*
 * Keeps cancellation sources in one insertion-ordered table and ends them in a fixed order. The
 * entry leaves the table first, through Take or std::exchange, and only then is its source
 * cancelled or disposed. A callback that runs during a cancellation therefore finds its own key
 * free and may add or cancel others. Nothing here locks the table, so calls from several threads
 * must not overlap.
 */
#include "boot/services/cancellation_token_mgr.h"

#include <tsl/ordered_map.h>

#include <utility>
#include <vector>

#include "boot/services/log.h"
#include "engine/base/text.h"

namespace Quarn::GameFramework {
namespace {

using Source = CancellationTokenMgr::Source;

constexpr int kMaxResetPasses = 8;

tsl::ordered_map<std::string, Source> _ctsMap;

// The returned pointer keeps the source alive once the table has let go of it. For an absent key
// it is null and the erase does nothing.
Source Take(const std::string& k) {
  Source source = CancellationTokenMgr::TryGet(k);
  _ctsMap.erase(k);
  return source;
}

Source Create(const std::string& k) {
  return _ctsMap[k] = std::make_shared<Engine::CancellationSource>();
}

// A throwing callback is only logged, so Dispose still runs and the loops in CancelByPrefix and
// Reset reach the remaining sources.
void CancelAndDispose(const std::string& k, Engine::CancellationSource& source) {
  try {
    source.Cancel();
  } catch (...) {
    Log::Error(Engine::Format("CTS [{0}] cancel callback threw: {1}", k,
                              Engine::CaughtError().FullText()));
  }
  source.Dispose();
}

// Copies the keys, because callers change the table while they walk the result. An empty prefix
// matches every key.
std::vector<std::string> KeysBeginningWith(const std::string& prefix) {
  std::vector<std::string> keys;
  for (const auto& [k, source] : _ctsMap) {
    if (k.starts_with(prefix)) keys.push_back(k);
  }
  return keys;
}

}  // namespace

Source CancellationTokenMgr::TryGet(const std::string& k) {
  const auto found = _ctsMap.find(k);
  return found == _ctsMap.end() ? nullptr : found->second;
}

Source CancellationTokenMgr::Get(const std::string& k) {
  Source source = TryGet(k);
  if (!source) return Create(k);
  if (source->IsCancelled()) {
    throw Engine::Error(Engine::ErrorKind::InvalidOperation, k + " already cancelled");
  }
  return source;
}

Source CancellationTokenMgr::GetNew(const std::string& k) {
  // Twice, since the callbacks of the first may register the key again.
  for (int look = 0; look < 2; ++look) {
    if (const Source old = Take(k)) CancelAndDispose(k, *old);
  }
  return Create(k);
}

void CancellationTokenMgr::Cancel(const std::string& k) {
  const Source source = Take(k);
  if (!source) {
    Log::Warning("Err Cancel CTS [" + k + "]");
  } else if (source->IsCancelled()) {
    Log::Warning("CTS [" + k + "] Already cancelled");
    source->Dispose();
  } else {
    CancelAndDispose(k, *source);
  }
}

void CancellationTokenMgr::CancelIfExists(const std::string& k) {
  if (_ctsMap.contains(k)) Cancel(k);
}

void CancellationTokenMgr::CancelByPrefix(const std::string& prefix) {
  // A callback of an earlier key may have removed a later one, which Cancel itself would warn
  // about.
  for (const std::string& k : KeysBeginningWith(prefix)) CancelIfExists(k);
}

void CancellationTokenMgr::DiscardAll() {
  for (const auto& [k, source] : std::exchange(_ctsMap, {})) source->Dispose();
}

void CancellationTokenMgr::Reset() {
  for (int pass = 0; pass < kMaxResetPasses; ++pass) {
    // Sources made by callbacks land in the emptied table and wait for the next pass.
    for (const auto& [k, source] : std::exchange(_ctsMap, {})) CancelAndDispose(k, *source);
  }
  if (_ctsMap.empty()) return;
  Log::Error(
      Engine::Format("CancellationTokenMgr.Reset: 取消回调持续重建 CTS, 放弃清理剩余 {0} 个: {1}",
                     _ctsMap.size(), Engine::Join(KeysBeginningWith(""), ",")));
  _ctsMap.clear();
}

}  // namespace Quarn::GameFramework
