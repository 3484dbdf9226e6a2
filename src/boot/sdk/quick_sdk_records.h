/*
 * Plain records without behaviour, whose defaults are empty text, zero and `Pending`.
 */
#pragma once

#include <string>

#include "engine/base/enum_names.h"

// What passes between the game and the channel SDK. The core itself uses only the status.

namespace Quarn::GameFramework::SDK {

// `Pending` means no answer yet: the privacy gate starts with it and waits until it changes.
enum class SDKOpStatus { Pending, Succeed, Failed };
ENGINE_ENUM_NAMES(SDKOpStatus, Pending, Succeed, Failed);

struct SDKOpResult {
  std::string errMsg;
  SDKOpStatus status = SDKOpStatus::Pending;
};

// Carries the status and error text of its base, so a login answer needs no second record.
struct SDKUserInfo : SDKOpResult {
  std::string uid;
  std::string userName;
  std::string token;
};

// Has no status of its own; which of the listener's pay methods is called tells success, failure
// and cancelling apart.
struct SDKPayResult {
  std::string orderId;
  std::string cpOrderId;
  std::string extraParam;
};

// The price, amount and count start at zero, so an order that is not filled in shows no random
// numbers.
struct OrderInfo {
  std::string goodsID;
  std::string goodsName;
  std::string goodsDesc;
  std::string quantifier;
  std::string cpOrderID;
  std::string callbackUrl;
  std::string extrasParams;
  double price = 0;
  double amount = 0;
  int count = 0;
};

// Every field is text, so levels, balances and times have to be formatted by whoever fills them
// in.
struct GameRoleInfo {
  std::string serverName;
  std::string serverID;
  std::string gameRoleName;
  std::string gameRoleID;
  std::string gameRoleBalance;
  std::string vipLevel;
  std::string gameRoleLevel;
  std::string partyName;
  std::string roleCreateTime;
  std::string profession;
  std::string gameRoleGender;
  std::string gameRolePower;
  std::string partyId;
  std::string professionId;
  std::string partyRoleId;
  std::string partyRoleName;
  std::string friendlist;
};

struct ShareInfo {
  std::string title;
  std::string content;
  std::string imgPath;
  std::string imgUrl;
  std::string url;
  std::string type;
  std::string shareTo;
  std::string extenal;
};

}  // namespace Quarn::GameFramework::SDK
