#pragma once
// Where the update check fetches from, and how long it waits.
#include <chrono>
#include <string>

#include "system/Publisher.h"
#include "update/UpdateSettings.h"

namespace zelkora {

struct UpdateServer {
  // The base address; the document and the installer are paths below it.
  std::u16string base;
  // Plain HTTP to the loopback address: a test's own server.
  bool loopbackHttp = false;
  // For connecting and for each wait for data.
  std::chrono::milliseconds timeout{20000};
};

// The server this build names.
inline UpdateServer BuildUpdateServer() { return {std::u16string(kUpdateServer), kLoopbackUpdates}; }

// The publisher this build's setup programs come from.
inline Publisher BuildPublisher() { return {std::u16string(kSignerSubject), std::u16string(kSignerThumbprint)}; }

}  // namespace zelkora
