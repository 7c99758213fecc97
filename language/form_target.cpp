/*
 * Carries out translation's calls on a live form. Every method that takes a control name looks the
 * control up at the time of the call and passes the text on. Nothing is kept between calls: the
 * current tab lives in the tabbed control itself, so SetTabCaption depends on the SetTab made
 * before it.
 */
#include "language/form_target.h"

namespace TranslateGrafuna {

using platform::SSTab;

void FormTarget::SetCaption(const std::string& text) { form_.SetCaption(text); }

// Copies the names and indexes, so the caller can set properties while walking a list of its own.
std::vector<ControlEntry> FormTarget::Controls() const {
  std::vector<ControlEntry> entries;
  for (const platform::Control* control : form_.Controls())
    entries.push_back({control->Name(), control->Index()});
  return entries;
}

void FormTarget::SetProperty(const std::string& control, int16_t index, std::string_view property,
                             const std::string& text) {
  form_.Controls().Item(control, index).SetProperty(property, platform::Variant(text));
}

int16_t FormTarget::Tab(const std::string& control) const {
  return form_.Get<SSTab>(control).Tab();
}

void FormTarget::SetTab(const std::string& control, int16_t tab) {
  form_.Get<SSTab>(control).SetTab(tab);
}

// Writes to whichever tab is current: after SetTab(control, 2) the text lands on tab 2.
void FormTarget::SetTabCaption(const std::string& control, const std::string& text) {
  auto& tabs = form_.Get<SSTab>(control);
  tabs.SetTabCaption(tabs.Tab(), text);
}

void FormTarget::SetColumnHeader(const std::string& control, int16_t column,
                                 const std::string& text) {
  form_.Get<platform::ListView>(control).ColumnHeaders().Item(column).SetText(text);
}

}  // namespace TranslateGrafuna
