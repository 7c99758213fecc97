/*
 * Decides whether a check box value counts as ticked, treating non-numeric values as unticked.
 */
#include "engine/chart_dialog.h"

namespace Plotvik {

bool IsTicked(const platform::Variant& checkBoxValue) {
  if (checkBoxValue.IsEmpty() || checkBoxValue.IsNull() || !checkBoxValue.IsNumeric()) return false;
  return checkBoxValue.ToDouble() != 0;
}

}  // namespace Plotvik
