#pragma once
// The windowed host's symbol selector: the kinds of symbol of the current symbol's family
// (fills, lines, markers, texts), each with its preview drawn by the platform, made from the
// current symbol's colour and width; the person picks one, may change its colour, width or
// size (and a text's font), and takes it with OK.

#include <QDialog>
#include <vector>

#include "platform/display/symbols.h"

class QDoubleSpinBox;
class QLabel;
class QListWidget;

namespace platform::qt {

class SymbolSelectorDialog final : public QDialog {
 public:
  SymbolSelectorDialog(const Ref<ISymbol>& current, QWidget* parent = nullptr);

  // The candidates in list order (the first is the current symbol as it is), and their names.
  const std::vector<Ref<ISymbol>>& Candidates() const { return candidates_; }
  QListWidget* List() const { return list_; }
  // A copy of the chosen candidate with the person's colour and size.
  Ref<ISymbol> Chosen() const;
  // The colour and size the candidates take (what the colour button and the spin box set).
  void SetColor(int32_t rgb);
  void SetSize(double points);

 private:
  void Redraw();
  std::vector<Ref<ISymbol>> candidates_;
  QListWidget* list_ = nullptr;
  QLabel* preview_ = nullptr;
  QDoubleSpinBox* size_ = nullptr;
};

// The kinds of symbol offered for a symbol, each made from its colour, outline and size; the
// symbol itself (a copy) first.
std::vector<std::pair<std::string, Ref<ISymbol>>> SymbolKinds(const Ref<ISymbol>& current);

}  // namespace platform::qt
