#pragma once
// The host's locale query: items of the user's default locale as text, and a way for tests to
// make the locale unreadable.

#include <cstdint>
#include <string>

namespace platform {

inline constexpr int32_t LOCALE_USER_DEFAULT = 0x400;
inline constexpr int32_t LOCALE_SDECIMAL = 14;  // the decimal separator

// System error codes of a failed query.
inline constexpr int32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr int32_t ERROR_INVALID_FLAGS = 1004;

// Puts the item of the locale into `text` and returns 0, or returns the system error code and
// leaves `text` as it was. The user's default locale knows its decimal separator (the
// injectable one of Locale); other locales and items are not known.
int32_t GetLocaleInfo(int32_t locale, int32_t item, std::string& text);

// Every locale query fails with the system error code for a scope (a locale that cannot be
// read); the old state comes back afterwards.
class ScopedUnreadableLocale {
 public:
  explicit ScopedUnreadableLocale(int32_t systemError);
  ~ScopedUnreadableLocale();
  ScopedUnreadableLocale(const ScopedUnreadableLocale&) = delete;
  ScopedUnreadableLocale& operator=(const ScopedUnreadableLocale&) = delete;

 private:
  int32_t old_;
};

}  // namespace platform
