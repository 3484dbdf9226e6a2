#include "engine/net/transfer_thread.h"

#include <csignal>
#include <utility>

namespace Engine {
namespace {

constexpr int kIdleMilliseconds = 1000;

// Signals are for the main thread, and a peer that hangs up must not raise one at all.
void BlockSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : {SIGPIPE, SIGINT, SIGTERM}) sigaddset(&signals, signal);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

}  // namespace

TransferThread::TransferThread() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
  thread_ = std::thread(&TransferThread::Run, this);
}

TransferThread::~TransferThread() {
  ending_ = true;
  curl_multi_wakeup(multi_);
  thread_.join();
  curl_multi_cleanup(multi_);
  curl_global_cleanup();
}

void TransferThread::Add(std::shared_ptr<Transfer> transfer) {
  const std::scoped_lock lock(mutex_);
  added_.push_back(std::move(transfer));
  curl_multi_wakeup(multi_);
}

void TransferThread::Abandon(Transfer& transfer) {
  transfer.abandoned = true;
  curl_multi_wakeup(multi_);
}

void TransferThread::Run() {
  BlockSignals();
  while (!ending_) {
    DropAbandoned();
    StartWaiting();
    int stillRunning = 0;
    curl_multi_perform(multi_, &stillRunning);
    if (!ConcludeEnded()) curl_multi_poll(multi_, nullptr, 0, kIdleMilliseconds, nullptr);
  }
  while (!running_.empty()) Stop(running_.begin()->first);
}

void TransferThread::DropAbandoned() {
  waiting_.remove_if([](const auto& transfer) { return transfer->abandoned.load(); });
  for (auto entry = running_.begin(); entry != running_.end();) {
    const auto& [handle, running] = *entry++;
    if (running.transfer->abandoned) Stop(handle);
  }
}

void TransferThread::StartWaiting() {
  {
    const std::scoped_lock lock(mutex_);
    waiting_.splice(waiting_.end(), added_);
  }
  std::map<const HttpLane*, int> busy;
  for (const auto& [handle, running] : running_) ++busy[running.transfer->request.lane.get()];
  waiting_.remove_if([&](const std::shared_ptr<Transfer>& transfer) {
    const HttpLane* lane = transfer->request.lane.get();
    if (lane && busy[lane] >= lane->width) return false;
    ++busy[lane];
    Start(transfer, transfer->request.url);
    return true;
  });
}

void TransferThread::Start(std::shared_ptr<Transfer> transfer, const std::string& url) {
  auto attempt = std::make_unique<HttpAttempt>(url, transfer->request);
  CURL* handle = attempt->Handle();
  running_[handle] = {std::move(transfer), std::move(attempt)};
  curl_multi_add_handle(multi_, handle);
}

TransferThread::Running TransferThread::Stop(CURL* handle) {
  curl_multi_remove_handle(multi_, handle);
  return std::move(running_.extract(handle).mapped());
}

bool TransferThread::ConcludeEnded() {
  bool any = false;
  int left = 0;
  while (const CURLMsg* ended = curl_multi_info_read(multi_, &left)) {
    any = true;
    const CURLcode code = ended->data.result;
    const auto [transfer, attempt] = Stop(ended->easy_handle);
    transfer->response = attempt->Conclude(code);

    const std::vector<std::string>& retryUrls = transfer->request.retryUrls;
    if (transfer->response.Succeeded() || transfer->retriesMade == retryUrls.size()) {
      transfer->done = true;
    } else {
      Start(transfer, retryUrls[transfer->retriesMade++]);
    }
  }
  return any;
}

}  // namespace Engine
