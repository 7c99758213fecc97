#pragma once
// A form as translation sees it: its control collection with the properties each control's
// kind has, a tabbed dialog and list views, every text starting at a design text. It records
// what translation wrote and can be told to refuse one call.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "language/translate_grafuna.h"

namespace testing_support {

// A property of a control or of an array item, or a tab caption ("TabCaption", the tab as
// index), or a column header ("Header", the column as index).
struct FormKey {
  std::string control;
  int16_t index = TranslateGrafuna::ControlEntry::kNoIndex;
  std::string property;
  auto operator<=>(const FormKey&) const = default;
};

// Every text a form starts with that the tests do not name on their own.
inline constexpr const char* kDesignText = "design";

class FakeForm : public TranslateGrafuna::ITranslationTarget {
 public:
  explicit FakeForm(std::string name) : name(std::move(name)) {}

  // A control with the properties its kind has; with items > 0 a control array of items
  // 0 to items - 1, each an entry of the collection.
  void AddControl(const std::string& control, const std::vector<std::string>& properties,
                  int16_t items = 0);
  // The tabbed dialog, with a tool tip and `count` tabs.
  void AddTabbedDialog(const std::string& control, int16_t count);
  // A list view with a tool tip and its column headers (column 1 first).
  void AddListView(const std::string& control, const std::vector<std::string>& headers);

  // The text of a property; raises when the form has no such property.
  const std::string& Text(const FormKey& key) const;

  void SetCaption(const std::string& text) override;
  std::vector<TranslateGrafuna::ControlEntry> Controls() const override;
  void SetProperty(const std::string& control, int16_t index, std::string_view property,
                   const std::string& text) override;
  int16_t Tab(const std::string& control) const override;
  void SetTab(const std::string& control, int16_t tab) override;
  void SetTabCaption(const std::string& control, const std::string& text) override;
  void SetColumnHeader(const std::string& control, int16_t column,
                       const std::string& text) override;

  std::string name;
  std::string caption = kDesignText;
  std::map<FormKey, std::string> texts;
  int16_t currentTab = 0;
  // What translation wrote, and the tabs it made current, in order.
  std::set<FormKey> written;
  std::vector<int16_t> tabsMadeCurrent;
  // Writing this key (FormKey{name, kNoIndex, "Caption"} for the form's caption) raises the
  // error the form would: 438, no such property.
  std::optional<FormKey> refuse;

 private:
  void Write(const FormKey& key, const std::string& text);
  std::vector<TranslateGrafuna::ControlEntry> controls_;
  std::string tabbedDialog_;
};

// The three dialogs as designed: every control in collection order, with its kind's properties.
FakeForm MainFormDesign();
FakeForm RelaFieldsDesign();
FakeForm MultyFieldsDeleteDesign();

}  // namespace testing_support
