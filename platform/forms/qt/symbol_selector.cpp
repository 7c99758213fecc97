// The symbol selector: candidates of the current symbol's family with the platform's
// previews, a colour button, a width or size box and, for texts, a font button.
#include "platform/forms/qt/symbol_selector.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/display/symbol_picture.h"
#include "platform/forms/qt/qt_convert.h"

namespace platform::qt {

namespace {

// Offers variants of one symbol in a modal dialog and hands out a copy of the picked one.
// SymbolKinds builds the variants, and the dialog keeps them in the same order as the list's rows,
// so a row number is also the index of its candidate. A change of colour or size goes to the whole
// set of candidates, after which Redraw renews the icons and the large preview. The helpers find a
// symbol's family by casting, so a new family needs a branch in each of them that should support
// it.
constexpr int kIconWidth = 60, kIconHeight = 30;

// The colour and the width or size a symbol shows in the selector.
int32_t ColorOf(const ISymbol& s) {
  Ref<IColor> c;
  if (auto* fill = dynamic_cast<const IFillSymbol*>(&s)) c = fill->Color();
  if (auto* line = dynamic_cast<const ILineSymbol*>(&s)) c = line->Color();
  if (auto* marker = dynamic_cast<const IMarkerSymbol*>(&s)) c = marker->Color();
  if (auto* text = dynamic_cast<const ITextSymbol*>(&s)) c = text->Color();
  // A symbol without a colour, or of none of these families, counts as 0, which is black.
  return c ? c->RGB() : 0;
}

// A fill's size is its outline's width.
double SizeOf(const ISymbol& s) {
  if (auto* fill = dynamic_cast<const IFillSymbol*>(&s)) {
    auto outline = fill->Outline();
    // A fill without an outline reports 0 here, and Resize leaves such a fill unchanged.
    return outline ? outline->Width() : 0;
  }
  if (auto* line = dynamic_cast<const ILineSymbol*>(&s)) return line->Width();
  if (auto* marker = dynamic_cast<const IMarkerSymbol*>(&s)) return marker->Size();
  if (auto* text = dynamic_cast<const ITextSymbol*>(&s)) return text->Size();
  return 0;
}

// Puts a new colour object into the symbol instead of editing the one it has, so another symbol
// that holds the old object keeps its colour. For a fill this sets the fill colour; the outline is
// not addressed.
void Recolor(ISymbol& s, int32_t rgb) {
  auto color = New<RgbColor>();
  color->SetRGB(rgb);
  if (auto* fill = dynamic_cast<IFillSymbol*>(&s)) fill->SetColor(color);
  if (auto* line = dynamic_cast<ILineSymbol*>(&s)) line->SetColor(color);
  if (auto* marker = dynamic_cast<IMarkerSymbol*>(&s)) marker->SetColor(color);
  if (auto* text = dynamic_cast<ITextSymbol*>(&s)) text->SetColor(color);
}

void Resize(ISymbol& s, double points) {
  if (auto* fill = dynamic_cast<IFillSymbol*>(&s)) {
    if (auto outline = fill->Outline()) {
      outline->SetWidth(points);
      // Handing the outline back makes the new width take hold whether Outline() gives the fill's
      // own object or a copy.
      fill->SetOutline(outline);
    }
  }
  if (auto* line = dynamic_cast<ILineSymbol*>(&s)) line->SetWidth(points);
  if (auto* marker = dynamic_cast<IMarkerSymbol*>(&s)) marker->SetSize(points);
  if (auto* text = dynamic_cast<ITextSymbol*>(&s)) text->SetSize(points);
}

// Starts a fill of another type from the colour and outline of an existing one. Anything
// particular to T, such as a style or an inner symbol, is left for the caller to set.
template <class T>
Ref<T> Fill(const IFillSymbol& from) {
  auto fill = New<T>();
  fill->SetColor(from.Color());
  fill->SetOutline(from.Outline());
  return fill;
}

// Carries over colour and width alone; dashes, caps and joins start at the defaults of T until the
// caller sets them.
template <class T>
Ref<T> Line(const ILineSymbol& from) {
  auto line = New<T>();
  line->SetColor(from.Color());
  line->SetWidth(from.Width());
  return line;
}

QIcon Preview(const ISymbol& s, int w, int h) {
  return QIcon(QPixmap::fromImage(ToImage(DrawSymbolPicture(s, w, h, kPreviewBackground, 2))));
}

}  // namespace

std::vector<std::pair<std::string, Ref<ISymbol>>> SymbolKinds(const Ref<ISymbol>& current) {
  std::vector<std::pair<std::string, Ref<ISymbol>>> kinds;
  kinds.emplace_back("Current", CloneOf<ISymbol>(current));
  if (auto fill = As<IFillSymbol>(current)) {
    static const std::pair<const char*, FillStyle> styles[] = {
        {"Solid", FillStyle::Solid},
        {"Horizontal", FillStyle::Horizontal},
        {"Vertical", FillStyle::Vertical},
        {"Forward diagonal", FillStyle::ForwardDiagonal},
        {"Backward diagonal", FillStyle::BackwardDiagonal},
        {"Cross", FillStyle::Cross},
        {"Diagonal cross", FillStyle::DiagonalCross},
        {"Hollow", FillStyle::Null},
    };
    for (const auto& [name, style] : styles) {
      auto simple = Fill<SimpleFillSymbol>(*fill);
      simple->Style = style;
      kinds.emplace_back(name, simple);
    }
    auto lines = Fill<LineFillSymbol>(*fill);
    // The hatch takes the fill's colour but keeps its default width, because the size of a fill
    // stands for its outline.
    auto hatch = New<SimpleLineSymbol>();
    hatch->SetColor(fill->Color());
    lines->SetLineSymbol(hatch);
    kinds.emplace_back("Line fill", lines);
    auto markers = Fill<MarkerFillSymbol>(*fill);
    auto dot = New<SimpleMarkerSymbol>();
    dot->SetColor(fill->Color());
    // A fill has no marker size to pass on, so the dots get a fixed one.
    dot->SetSize(3);
    markers->SetMarkerSymbol(dot);
    kinds.emplace_back("Marker fill", markers);
  } else if (auto line = As<ILineSymbol>(current)) {
    static const std::pair<const char*, LineStyle> styles[] = {
        {"Solid", LineStyle::Solid},
        {"Dash", LineStyle::Dash},
        {"Dot", LineStyle::Dot},
        {"Dash dot", LineStyle::DashDot},
        {"Dash dot dot", LineStyle::DashDotDot},
    };
    for (const auto& [name, style] : styles) {
      auto simple = Line<SimpleLineSymbol>(*line);
      simple->Style = style;
      kinds.emplace_back(name, simple);
    }
    auto rounded = Line<CartographicLineSymbol>(*line);
    rounded->Cap = LineCap::Round;
    rounded->Join = LineJoin::Round;
    kinds.emplace_back("Rounded", rounded);
  } else if (auto marker = As<IMarkerSymbol>(current)) {
    static const std::pair<const char*, MarkerStyle> styles[] = {
        {"Circle", MarkerStyle::Circle},   {"Square", MarkerStyle::Square},
        {"Cross", MarkerStyle::Cross},     {"X", MarkerStyle::X},
        {"Diamond", MarkerStyle::Diamond},
    };
    for (const auto& [name, style] : styles) {
      auto simple = New<SimpleMarkerSymbol>();
      simple->SetColor(marker->Color());
      simple->SetSize(marker->Size());
      simple->Style = style;
      kinds.emplace_back(name, simple);
    }
  }
  return kinds;
}

// The symbol must not be null, since it is dereferenced for the size box. The widgets are filled
// first, the signals connected next and the first row selected last, so that no handler runs on a
// half-built dialog.
SymbolSelectorDialog::SymbolSelectorDialog(const Ref<ISymbol>& current, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle("Symbol Selector");
  setModal(true);
  list_ = new QListWidget;
  list_->setIconSize(QSize(kIconWidth, kIconHeight));
  for (auto& [name, symbol] : SymbolKinds(current)) {
    candidates_.push_back(symbol);
    list_->addItem(new QListWidgetItem(Preview(*symbol, kIconWidth, kIconHeight), Q(name)));
  }
  preview_ = new QLabel;
  preview_->setMinimumSize(160, 80);
  preview_->setAlignment(Qt::AlignCenter);
  size_ = new QDoubleSpinBox;
  size_->setRange(0, 500);
  size_->setDecimals(2);
  size_->setSingleStep(0.5);
  // Set before valueChanged is connected. Otherwise the box's rounding to two decimals would reach
  // the candidates at once, and a width of 0.333 would become 0.33 without the person touching it.
  size_->setValue(SizeOf(*current));
  auto* color = new QPushButton("Color...");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

  auto* options = new QFormLayout;
  options->addRow(As<IFillSymbol>(current)   ? "Outline width:"
                  : As<ILineSymbol>(current) ? "Width:"
                                             : "Size:",
                  size_);
  options->addRow("", color);
  if (As<ITextSymbol>(current)) {
    auto* font = new QPushButton("Font...");
    options->addRow("", font);
    connect(font, &QPushButton::clicked, this, [this] {
      // A text has a single candidate, its copy, so the front one is the text being edited.
      auto* text = dynamic_cast<ITextSymbol*>(candidates_.front().get());
      bool ok = false;
      const QFont chosen = QFontDialog::getFont(&ok, ToFont(*text->Font()), this, {},
                                                QFontDialog::DontUseNativeDialog);
      if (!ok) return;
      auto f = New<StdFont>(FromFont(chosen));
      text->SetFont(f);
      // A changed value runs SetSize through the signal. An equal value emits nothing, so the
      // Redraw that follows is what shows a change of face or style alone.
      size_->setValue(text->Size());
      Redraw();
    });
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(preview_);
  layout->addLayout(options);
  layout->addWidget(buttons);

  connect(list_, &QListWidget::currentRowChanged, this, [this] { Redraw(); });
  connect(size_, &QDoubleSpinBox::valueChanged, this, [this](double v) { SetSize(v); });
  connect(color, &QPushButton::clicked, this, [this] {
    const QColor chosen = QColorDialog::getColor(ToColor(ColorOf(*Chosen())), this, {},
                                                 QColorDialog::DontUseNativeDialog);
    // A cancelled colour dialog returns an invalid colour, and the candidates then keep theirs.
    if (chosen.isValid()) SetColor(ToRgb(chosen));
  });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Moving to the first row emits currentRowChanged, which draws the large preview for the first
  // time.
  list_->setCurrentRow(0);
}

Ref<ISymbol> SymbolSelectorDialog::Chosen() const {
  // The list reports row -1 when nothing is current; the first candidate then counts as chosen.
  // There is at least one, because SymbolKinds starts with the current symbol.
  const int row = std::max(0, list_->currentRow());
  return CloneOf<ISymbol>(candidates_[static_cast<size_t>(row)]);
}

void SymbolSelectorDialog::SetColor(int32_t rgb) {
  // Recolours the unselected candidates too, so that the colour stays when the person moves to
  // another row.
  for (auto& s : candidates_) Recolor(*s, rgb);
  Redraw();
}

void SymbolSelectorDialog::SetSize(double points) {
  // For fills this changes the outline width, in line with what SizeOf reads into the box.
  for (auto& s : candidates_) Resize(*s, points);
  Redraw();
}

void SymbolSelectorDialog::Redraw() {
  for (size_t i = 0; i < candidates_.size(); ++i)
    list_->item(static_cast<int>(i))->setIcon(Preview(*candidates_[i], kIconWidth, kIconHeight));
  const auto chosen = Chosen();
  // Draws at the label's minimum size, so the preview stays 160 by 80 however large the layout
  // makes the label.
  preview_->setPixmap(QPixmap::fromImage(ToImage(DrawSymbolPicture(
      *chosen, preview_->minimumWidth(), preview_->minimumHeight(), kPreviewBackground, 8))));
}

}  // namespace platform::qt
