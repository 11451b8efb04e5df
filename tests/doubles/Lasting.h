#pragma once
// Test doubles that the window's threads may still use after a test ends
// (a probe or a completion listing answered late): each one made is kept
// until the process is gone, never destroyed, so a late call never meets
// a freed object.
#include <deque>
#include <mutex>

namespace zelkora::testing {

template <typename Double>
Double& Lasting() {
  static std::mutex mutex;
  // Never destroyed on purpose: threads may outlive the statics at exit.
  static auto& kept = *new std::deque<Double>();
  const std::lock_guard lock(mutex);
  return kept.emplace_back();
}

}  // namespace zelkora::testing
