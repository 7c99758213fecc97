/*
 * Builds translation rows at compile time and declares the functions that hand out the finished
 * tables. Each shorthand fixes the property of its row and says what the index means, so a table
 * cannot pair a tab number with a tooltip by mistake. RowsOf and DialogCaptionOf later pick the
 * rows out by control name and property.
 */
#pragma once
// Shorthands for writing the tables as they read in the dialogs' vocabulary, and the three
// tables themselves (one source file each).

#include <span>
#include <string_view>

#include "language/translation_table.h"

namespace TranslateGrafuna::rows {

using std::string_view;

// The dialog's name stands in the control field, but DialogCaptionOf finds the row by its property
// alone.
constexpr Translation DialogCaption(string_view dialog, string_view ru, string_view en) {
  return {dialog, kWholeControl, Property::DialogCaption, ru, en};
}
constexpr Translation Caption(string_view control, string_view ru, string_view en) {
  return {control, kWholeControl, Property::Caption, ru, en};
}
constexpr Translation ToolTip(string_view control, string_view ru, string_view en) {
  return {control, kWholeControl, Property::ToolTipText, ru, en};
}
// Here the index is an element of a control array: item 2 sets only element 2, where Caption would
// set every element.
constexpr Translation ItemCaption(string_view control, int16_t item, string_view ru,
                                  string_view en) {
  return {control, item, Property::Caption, ru, en};
}
constexpr Translation ItemToolTip(string_view control, int16_t item, string_view ru,
                                  string_view en) {
  return {control, item, Property::ToolTipText, ru, en};
}
constexpr Translation Tab(string_view control, int16_t tab, string_view ru, string_view en) {
  return {control, tab, Property::TabCaption, ru, en};
}
// Columns count from 1, so the first header is column 1.
constexpr Translation Header(string_view control, int16_t column, string_view ru, string_view en) {
  return {control, column, Property::ColumnHeader, ru, en};
}
// Rows that clear a design text in both languages.
constexpr Translation NoCaption(string_view control) { return Caption(control, "", ""); }
constexpr Translation NoToolTip(string_view control) { return ToolTip(control, "", ""); }
constexpr Translation NoItemToolTip(string_view control, int16_t item) {
  return ItemToolTip(control, item, "", "");
}

}  // namespace TranslateGrafuna::rows

namespace TranslateGrafuna {

// TranslationTable picks among these by dialog name; a new dialog needs a declaration here and a
// branch there.
std::span<const Translation> MainFormTable();
std::span<const Translation> RelaFieldsTable();
std::span<const Translation> MultyFieldsDeleteTable();

}  // namespace TranslateGrafuna
