// The field deletion dialog's texts.

#include "language/table_rows.h"

namespace TranslateGrafuna {

namespace {

using namespace rows;

// LstFields and LblLayerName have no rows, so translation leaves what they show unchanged. The
// control names must match the form design's exactly, since rows are found by comparing names.
constexpr Translation kMultyFieldsDeleteRows[] = {
    DialogCaption("FrmMultyFieldsDelete", "Удаление нескольких полей ", "Multi-Fields Delete"),
    Caption("CmdDel", "Удалить", "Delete"),
    Caption("CmdCancel", "Отмена", "Cancel"),
    NoToolTip("CmdDel"),
    NoToolTip("CmdCancel"),
};

}  // namespace

std::span<const Translation> MultyFieldsDeleteTable() { return kMultyFieldsDeleteRows; }

}  // namespace TranslateGrafuna
