// A library built against the shared platform and loaded at run time, as the host loads the
// command library: everything it does goes through the platform's process-wide state.
#include "platform/runtime/vb.h"
#include "platform/system/property_set.h"
#include "tests/framework/plugin/shared_state_probe.h"

namespace {

using namespace platform;

// A persistable class known only to this library.
class PluginNote final : public IPersistStream {
 public:
  std::string text;
  std::string_view ClassTag() const override { return shared_state::kPluginClassTag; }
  // Save and Load must stay mirror images: one string out, the same string in.
  void Save(ObjectOutStream& out) const override { out.WriteString(text); }
  void Load(ObjectInStream& in) override { text = in.ReadString(); }
};
// Registration is what lets the platform's registry know the tag that ClassTag returns; KnowsClass
// asks that same registry.
PLATFORM_REGISTER_CLASS(PluginNote);

// Holds no state of its own: its answers come from the platform, so a caller can compare them with
// what it sees on its side of the library boundary.
class Probe final : public shared_state::IProbe {
 public:
  Ref<IUserServices> Services() const override { return UserServices(); }
  void ShowMessage(const std::string& text) const override {
    // Looks the services up on each call, so a replacement installed later is the one that shows
    // the message.
    UserServices()->MsgBox(text, msgbox::OKOnly, "");
  }
  char DecimalSeparator() const override { return Locale::DecimalSeparator(); }
  std::string TextOf(double value) const override { return NumberToText(value); }
  bool KnowsClass(std::string_view tag) const override { return ClassRegistry::Known(tag); }
  Ref<Object> Copy(const Ref<Object>& o) const override { return ObjectCopy::Copy(o); }
  Ref<ISymbol> MakeFill(int32_t rgb) const override {
    auto fill = New<SimpleFillSymbol>();
    auto color = New<RgbColor>();
    color->SetRGB(rgb);
    fill->SetColor(color);
    return fill;
  }
  Variant PropertyOf(const Ref<Object>& set, const std::string& name) const override {
    const auto properties = As<IPropertySet>(set);
    // An object that is no property set, or a null one, gives an empty Variant.
    return properties ? properties->GetProperty(name) : Variant();
  }
  Ref<IPersistStream> MakeNote(const std::string& text) const override {
    // Handed out as IPersistStream, because the concrete class is visible only here; NoteText is
    // the way back to its text.
    auto note = New<PluginNote>();
    note->text = text;
    return note;
  }
  std::string NoteText(const Ref<Object>& note) const override {
    // The result is dereferenced at once, so the caller must pass a PluginNote.
    return Cast<PluginNote>(note)->text;
  }
  void Fail(const std::string& description) const override {
    Raise(kErrInvalidCall, "shared_state_plugin", description);
  }
};

}  // namespace

// C linkage keeps the name unmangled for a lookup at run time, and default visibility exports it
// even if the library hides its symbols.
extern "C" __attribute__((visibility("default"))) void SharedStateMakeProbe(
    platform::Ref<shared_state::IProbe>& probe) {
  // Replaces whatever the caller's reference held.
  probe = platform::New<Probe>();
}
