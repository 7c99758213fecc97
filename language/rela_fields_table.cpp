// The field relation dialog's texts.

#include "language/table_rows.h"

namespace TranslateGrafuna {

namespace {

using namespace rows;

constexpr Translation kRelaFieldsRows[] = {
    DialogCaption("FrmRelaFields", "Выбор полей", "Select fields"),
    Caption("LblFields1", "выбранные поля", "selected fields"),
    Caption("LblFields2", "Сохраненные поля легенды", "Saved legend fields"),
    Caption("Label3", "Установленное соответствие", "Relation"),
    Caption("CmdAuto", "A>", "A>"),
    ToolTip("CmdAuto", "Автоматическое установление соответствия", "AutoRelation"),
    NoToolTip("LblFields1"),
    NoToolTip("LblFields2"),
    NoToolTip("Label3"),
    // The design's Cyrillic "ОК" would otherwise stay in English too.
    Caption("CmdOK", "ОК", "OK"),
};

}  // namespace

std::span<const Translation> RelaFieldsTable() { return kRelaFieldsRows; }

}  // namespace TranslateGrafuna
