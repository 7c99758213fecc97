#pragma once
// The number of the platform error a call raises, 0 when it raises none.

#include <cstdint>

#include "platform/runtime/error.h"

namespace testing_support {

template <class F>
int32_t ErrorOf(F&& f) {
  try {
    f();
  } catch (const platform::Error& e) {
    return e.Number();
  }
  return 0;
}

}  // namespace testing_support
