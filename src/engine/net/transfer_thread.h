#pragma once

#include <curl/curl.h>

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/net/http.h"
#include "engine/net/http_attempt.h"

namespace Engine {

/// A request on its way. It belongs to the transfer thread until it is done.
struct Transfer {
  HttpRequest request;
  HttpResponse response;
  std::size_t retriesMade = 0;
  std::atomic<bool> done = false;
  std::atomic<bool> abandoned = false;
};

/// The one thread that runs all transfers, with their lanes and retries.
class TransferThread {
 public:
  TransferThread();
  TransferThread(const TransferThread&) = delete;
  TransferThread& operator=(const TransferThread&) = delete;
  ~TransferThread();

  void Add(std::shared_ptr<Transfer> transfer);
  void Abandon(Transfer& transfer);

 private:
  struct Running {
    std::shared_ptr<Transfer> transfer;
    std::unique_ptr<HttpAttempt> attempt;
  };

  void Run();
  void DropAbandoned();
  void StartWaiting();
  void Start(std::shared_ptr<Transfer> transfer, const std::string& url);
  Running Stop(CURL* handle);
  /// Whether any had ended.
  bool ConcludeEnded();

  CURLM* multi_;
  std::map<CURL*, Running> running_;
  std::list<std::shared_ptr<Transfer>> waiting_;

  std::mutex mutex_;
  std::list<std::shared_ptr<Transfer>> added_;
  std::atomic<bool> ending_ = false;
  std::thread thread_;
};

}  // namespace Engine
