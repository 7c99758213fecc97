// A library loaded at run time shares the platform's process-wide state with the program that
// loads it: the user services the program installed, the class registry of the stream
// persistence and the locale's decimal separator; objects made on one side are used on the
// other.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include "platform/runtime/vb.h"
#include "platform/system/property_set.h"
#include "tests/framework/plugin/shared_state_probe.h"

namespace {

using namespace platform;

// A persistable class known only to this program.
class HostNote final : public IPersistStream {
 public:
  int32_t number = 0;
  std::string_view ClassTag() const override { return "SharedStateProbe.HostNote"; }
  void Save(ObjectOutStream& out) const override { out.WriteInt32(number); }
  void Load(ObjectInStream& in) override { number = in.ReadInt32(); }
};
PLATFORM_REGISTER_CLASS(HostNote);

class SharedPlatformTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Loaded once and never unloaded: the registry keeps the plugin's factory.
    void* library = dlopen(SHARED_STATE_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto make =
        reinterpret_cast<shared_state::MakeProbe>(dlsym(library, shared_state::kMakeProbeSymbol));
    ASSERT_NE(make, nullptr) << dlerror();
    make(probe_);
  }
  void SetUp() override { ASSERT_TRUE(probe_); }

  static inline Ref<shared_state::IProbe> probe_;
  ScopedScriptedServices services;
};

TEST_F(SharedPlatformTest, TheLoadedLibraryTalksThroughTheInstalledServices) {
  EXPECT_EQ(probe_->Services(), UserServices());
  probe_->ShowMessage("from the plugin");
  const auto shown = services->CallsOf("MsgBox");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "from the plugin");
}

TEST_F(SharedPlatformTest, TheLoadedLibraryFollowsTheDecimalSeparator) {
  for (const char separator : {',', '.'}) {
    ScopedDecimalSeparator scoped(separator);
    EXPECT_EQ(probe_->DecimalSeparator(), separator);
    EXPECT_EQ(probe_->TextOf(2.5), NumberToText(2.5));
  }
  ScopedDecimalSeparator comma(',');
  EXPECT_EQ(probe_->TextOf(2.5), "2,5");
}

TEST_F(SharedPlatformTest, OneClassRegistryServesBothSides) {
  EXPECT_TRUE(probe_->KnowsClass("SharedStateProbe.HostNote"));
  EXPECT_TRUE(ClassRegistry::Known(shared_state::kPluginClassTag));

  // The plugin copies an object of a class only this program defines...
  auto note = New<HostNote>();
  note->number = 42;
  const auto copy = As<HostNote>(probe_->Copy(note));
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, note);
  EXPECT_EQ(copy->number, 42);

  // ...and this program makes and copies objects of the plugin's class.
  const auto made = ClassRegistry::Create(shared_state::kPluginClassTag);
  ASSERT_TRUE(made);
  EXPECT_EQ(probe_->NoteText(made), "");
  const auto pluginNote = probe_->MakeNote("kept");
  EXPECT_EQ(probe_->NoteText(ObjectCopy::Copy(pluginNote)), "kept");
}

TEST_F(SharedPlatformTest, ObjectsAndErrorsCrossTheBoundary) {
  const auto fill = As<ISimpleFillSymbol>(probe_->MakeFill(RGB(10, 20, 30)));
  ASSERT_TRUE(fill);
  EXPECT_EQ(fill->Color()->RGB(), RGB(10, 20, 30));

  auto set = New<PropertySet>();
  set->SetProperty("Field", std::string("POP_K"));
  EXPECT_EQ(probe_->PropertyOf(set, "field").ToText(), "POP_K");
  EXPECT_TRUE(probe_->PropertyOf(fill, "Field").IsEmpty());

  try {
    probe_->Fail("raised in the plugin");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), kErrInvalidCall);
    EXPECT_EQ(e.Description(), "raised in the plugin");
  }
}

}  // namespace
