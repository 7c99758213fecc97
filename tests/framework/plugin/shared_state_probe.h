#pragma once
// What the shared-state plugin offers the suite that loads it: each member works on the
// plugin's own side of the shared platform, so that the suite can compare it with its own.

#include <string>
#include <string_view>

#include "platform/display/symbols.h"
#include "platform/framework/framework.h"
#include "platform/system/persist.h"

namespace shared_state {

// The class tag the plugin registers with the stream persistence.
inline constexpr std::string_view kPluginClassTag = "SharedStateProbe.PluginNote";

class IProbe : public virtual platform::Object {
 public:
  // The user services the plugin would talk to the user through.
  virtual platform::Ref<platform::IUserServices> Services() const = 0;
  // Shows an OK-only message through those services.
  virtual void ShowMessage(const std::string& text) const = 0;
  // The locale's decimal separator, and a number's text, as the plugin sees them.
  virtual char DecimalSeparator() const = 0;
  virtual std::string TextOf(double value) const = 0;
  virtual bool KnowsClass(std::string_view tag) const = 0;
  // A deep copy made on the plugin's side by the platform's object copier.
  virtual platform::Ref<platform::Object> Copy(const platform::Ref<platform::Object>& o) const = 0;
  // A simple fill symbol of that colour, made on the plugin's side.
  virtual platform::Ref<platform::ISymbol> MakeFill(int32_t rgb) const = 0;
  // The object's property of that name read as a property set, Empty when it is none.
  virtual platform::Variant PropertyOf(const platform::Ref<platform::Object>& set,
                                       const std::string& name) const = 0;
  // An object of the plugin's own class carrying the text.
  virtual platform::Ref<platform::IPersistStream> MakeNote(const std::string& text) const = 0;
  // The text of an object of the plugin's own class; raises 13 for any other object.
  virtual std::string NoteText(const platform::Ref<platform::Object>& note) const = 0;
  // Raises platform error 5 with the description.
  virtual void Fail(const std::string& description) const = 0;
};

// The plugin's one entry point, looked up by name.
inline constexpr const char* kMakeProbeSymbol = "SharedStateMakeProbe";
using MakeProbe = void (*)(platform::Ref<IProbe>& probe);

}  // namespace shared_state
