#pragma once
// Hostile stream input for Load tests: fields written under a real class's tag, so that the
// real class's Load meets them, and the check that reading them is refused as a bad format.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/persist.h"

namespace forged {

class ForgedObject final : public platform::IPersistStream {
 public:
  ForgedObject(std::string tag, std::function<void(platform::ObjectOutStream&)> write)
      : tag_(std::move(tag)), write_(std::move(write)) {}
  std::string_view ClassTag() const override { return tag_; }
  void Save(platform::ObjectOutStream& out) const override { write_(out); }
  void Load(platform::ObjectInStream&) override {}

 private:
  std::string tag_;
  std::function<void(platform::ObjectOutStream&)> write_;
};

inline void ExpectAllRejected(const std::vector<ForgedObject>& cases) {
  for (const auto& forged : cases) {
    SCOPED_TRACE(std::string(forged.ClassTag()));
    platform::ObjectOutStream out;
    out.WriteObject(std::make_shared<ForgedObject>(forged));
    try {
      platform::ObjectInStream in(out.Bytes());
      in.ReadObject();
      ADD_FAILURE() << "nonsense was read";
    } catch (const platform::Error& e) {
      EXPECT_EQ(e.Number(), platform::kErrBadFileFormat);
    }
  }
}

}  // namespace forged
