#pragma once

#include <memory>
#include <string>

#include "engine/tasks/cancellation.h"

namespace Quarn::GameFramework {

/// Cancellation sources under text keys, so that any code can cancel a flow by its name. A key is
/// dropped before its source is cancelled, so a cancellation callback may use the table. Errors of
/// the callbacks are logged.
class CancellationTokenMgr {
 public:
  using Source = std::shared_ptr<Engine::CancellationSource>;

  /// Null when there is none.
  static Source TryGet(const std::string& k);
  /// Makes one when there is none. One that was cancelled behind the table's back is an error.
  static Source Get(const std::string& k);
  /// Cancels the one that is there, and makes a fresh one.
  static Source GetNew(const std::string& k);

  /// Warns when there is none.
  static void Cancel(const std::string& k);
  static void CancelIfExists(const std::string& k);
  static void CancelByPrefix(const std::string& prefix);

  /// Drops every source without cancelling it.
  static void DiscardAll();
  /// Cancels every source, and those that their callbacks make, in at most 8 passes.
  static void Reset();
};

}  // namespace Quarn::GameFramework
