// Field order and random fill symbols.
#include "dialog/frm_grafuna.h"
#include "dialog/traps.h"

namespace frmGrafuna_ListView {

void FrmGrafuna::CmdUpDown_Click(int16_t Index) {
  Trap(std::string("CmdUpDown_Click ") + std::string(kFormName), [this, Index](int32_t& line) {
    line = 1;
    // Index 0 moves the row up, any other value down. A false result, for no selection or a row
    // already at the edge, makes ChangeRows return before it redraws the views.
    ChangeRows([Index](ChartFieldRows& rows) { return rows.MoveFirstSelected(Index == 0); });
  });
}

void FrmGrafuna::CmdRandomStyles_Click() {
  Trap("CmdRandomStyles_Click ", [this](int32_t& line) {
    line = 1;
    // One style serves all rows, yet each gets its own colour, because Restyle calls newSymbol
    // once per row.
    const RowStyle style = RandomRowStyle();
    line = 4;
    ChangeRows([&style](ChartFieldRows& rows) {
      rows.Restyle(style);
      return true;
    });
    line = 6;
    Get<platform::ListView>("LstViewFields").Refresh();
    Refresh();
  });
}

}  // namespace frmGrafuna_ListView
