#pragma once
// Bytes of files and of persisted objects, for tests that write damaged files or compare
// what was written.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/persist.h"

namespace testing_support {

// The object as the object stream writes it: equal bytes are equal objects.
inline std::vector<uint8_t> Persisted(const std::shared_ptr<platform::Object>& o) {
  platform::ObjectOutStream out;
  out.WriteObject(o);
  return out.Bytes();
}

inline std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testing_support
