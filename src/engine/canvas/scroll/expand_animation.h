#pragma once

#include "engine/host/time.h"

namespace Engine {

/// How far an item of a list is unfolded, on its way from one amount to another. It starts when it
/// is made, and slows down towards its end.
class ExpandAnimation {
 public:
  ExpandAnimation(int index, float from, float to, float seconds, Clock clock)
      : index_(index), from_(from), to_(to), seconds_(seconds), clock_(clock) {}

  int ItemIndex() const { return index_; }
  float Amount() const;
  float FinalAmount() const { return to_; }
  bool IsDone() const { return Time::Now(clock_) - start_ >= seconds_; }

 private:
  int index_;
  float from_;
  float to_;
  float seconds_;
  Clock clock_;
  double start_ = Time::Now(clock_);
};

}  // namespace Engine
