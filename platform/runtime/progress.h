#pragma once
// A long task's progress, for whoever shows it: called with the count done and the total (0
// when the total is not known).

#include <cstdint>
#include <functional>

namespace platform {

using Progress = std::function<void(int64_t done, int64_t total)>;

}  // namespace platform
