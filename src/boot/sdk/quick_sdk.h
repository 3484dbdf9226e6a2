#pragma once

#include <string>

#include "boot/sdk/quick_sdk_records.h"
#include "engine/scene/component.h"

namespace Quarn::GameFramework::SDK {

/// Receives the channel SDK's answers, on the main thread.
class QuickSDKListener : public Engine::Component {
 public:
  virtual void onInitSuccess() {}
  virtual void onInitFailed(const SDKOpResult& /*result*/) {}
  virtual void onLoginSuccess(const SDKUserInfo& /*user*/) {}
  virtual void onSwitchAccountSuccess(const SDKUserInfo& /*user*/) {}
  virtual void onLoginFailed(const SDKOpResult& /*result*/) {}
  virtual void onLogoutSuccess() {}
  virtual void onSucceed(const std::string& /*info*/) {}
  virtual void onFailed(const std::string& /*message*/) {}
  virtual void onPaySuccess(const SDKPayResult& /*result*/) {}
  virtual void onPayFailed(const SDKPayResult& /*result*/) {}
  virtual void onPayCancel(const SDKPayResult& /*result*/) {}
  virtual void onExitSuccess() {}
  virtual void onPrivaceAgree() {}
  virtual void onPrivaceRefuse() {}
};

/// The facade of the channel SDK, as far as the core calls it.
class QuickSDK {
 public:
  static QuickSDK& getInstance();

  /// Answers are addressed to the root object that has the name of the listener's.
  void setListener(const QuickSDKListener& listener);
  /// Shows the privacy agreement, and later answers `onPrivaceAgree` or `onPrivaceRefuse`.
  void callShowPrivace();

 private:
  std::string listenerName_;
};

}  // namespace Quarn::GameFramework::SDK
