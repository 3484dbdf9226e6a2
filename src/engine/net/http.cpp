#include "engine/net/http.h"

#include <utility>

#include "engine/base/scope_guard.h"
#include "engine/net/transfer_thread.h"
#include "engine/tasks/waits.h"

namespace Engine {
namespace {

std::shared_ptr<TransferThread> transferThread;

}  // namespace

void HttpResponse::EnsureSuccess() const {
  if (!Succeeded()) throw Error(errorKind, error);
}

Task<HttpResponse> Http::Get(HttpRequest request, CancellationToken token) {
  token.ThrowIfCancelled();
  if (!transferThread) transferThread = std::make_shared<TransferThread>();
  const std::shared_ptr<TransferThread> thread = transferThread;

  const auto transfer = std::make_shared<Transfer>(std::move(request));
  thread->Add(transfer);
  const ScopeGuard stopper([&] {
    if (!transfer->done) thread->Abandon(*transfer);
  });
  co_await WaitUntil([transfer] { return transfer->done.load(); }, token);
  co_return std::move(transfer->response);
}

void Http::Shutdown() { transferThread.reset(); }

}  // namespace Engine
