// The locale query.
#include "platform/runtime/locale_info.h"

#include <atomic>

#include "platform/runtime/vb.h"

namespace platform {

namespace {

// Zero means queries work normally; anything else is the code they return, shared by all threads.
std::atomic<int32_t> g_localeFailure{0};

}  // namespace

int32_t GetLocaleInfo(int32_t locale, int32_t item, std::string& text) {
  // Tested before the arguments, so a forced failure also wins over the codes for an unknown
  // locale or item.
  if (int32_t failure = g_localeFailure.load()) return failure;
  if (locale != LOCALE_USER_DEFAULT) return ERROR_INVALID_PARAMETER;
  if (item != LOCALE_SDECIMAL) return ERROR_INVALID_FLAGS;
  text = std::string(1, Locale::DecimalSeparator());
  return 0;
}

ScopedUnreadableLocale::ScopedUnreadableLocale(int32_t systemError)
    : old_(g_localeFailure.exchange(systemError)) {}

ScopedUnreadableLocale::~ScopedUnreadableLocale() { g_localeFailure.store(old_); }

}  // namespace platform
