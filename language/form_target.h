/*
 * Adapts a form to ITranslationTarget, so that the translation procedures work on it without
 * knowing the forms layer. It holds only a reference to the form, and all state stays in the
 * form's controls.
 */
#pragma once
// A loaded form of the forms layer as translation sees it.

#include "language/translate_grafuna.h"
#include "platform/forms/form.h"

namespace TranslateGrafuna {

class FormTarget final : public ITranslationTarget {
 public:
  explicit FormTarget(platform::Form& form) : form_(form) {}

  void SetCaption(const std::string& text) override;
  std::vector<ControlEntry> Controls() const override;
  void SetProperty(const std::string& control, int16_t index, std::string_view property,
                   const std::string& text) override;
  int16_t Tab(const std::string& control) const override;
  void SetTab(const std::string& control, int16_t tab) override;
  void SetTabCaption(const std::string& control, const std::string& text) override;
  void SetColumnHeader(const std::string& control, int16_t column,
                       const std::string& text) override;

 private:
  // Borrowed, so the form must outlive this object. FrmMultyFieldsDelete::Form_Load keeps to this
  // by making the target as a local around *this.
  platform::Form& form_;
};

}  // namespace TranslateGrafuna
