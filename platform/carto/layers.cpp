// Feature layers, group layers and renderers.
#include "platform/carto/layers.h"

#include <algorithm>

namespace platform {

namespace {
// Supplies the symbols that features are drawn with, and keeps a layer's feature class, renderer
// and selection together. ChartRenderer fills a copy of its chart symbol with a feature's field
// values, while SimpleRenderer gives the same symbol for each feature. FeatureLayer replaces its
// selection as a whole and then tells its subscribers. Each Load reads in exactly the order its
// Save writes, so the two must change together.
constexpr const char* kSource = "Layer";
}

// ---- SimpleRenderer -----------------------------------------------------------------------

Ref<ISymbol> SimpleRenderer::SymbolByFeature(const Feature&) const { return Symbol(); }

void SimpleRenderer::Save(ObjectOutStream& out) const {
  out.WriteObject(symbol_.get());
  out.WriteString(Label);
}

void SimpleRenderer::Load(ObjectInStream& in) {
  symbol_ = in.ReadObjectAs<ISymbol>();
  Label = in.ReadString();
}

// ---- ChartRenderer ------------------------------------------------------------------------

const std::string& ChartRenderer::Field(int32_t index) const {
  if (index < 0 || index >= FieldCount()) Raise(kErrSubscript, "ChartRenderer");
  return fields_[static_cast<size_t>(index)].first;
}

const std::string& ChartRenderer::FieldAlias(int32_t index) const {
  Field(index);  // range check
  return fields_[static_cast<size_t>(index)].second;
}

void ChartRenderer::AddField(std::string name, std::string alias) {
  fields_.emplace_back(std::move(name), std::move(alias));
}

// The legend is a snapshot: AddField, ClearFields and SetChartSymbol leave it as it is until this
// runs again.
void ChartRenderer::CreateLegend() {
  legend_.clear();
  auto symbols = As<ISymbolArray>(chartSymbol_.get());
  for (int32_t i = 0; i < FieldCount(); ++i) {
    const auto& [name, alias] = fields_[static_cast<size_t>(i)];
    Ref<ISymbol> symbol;
    // Symbols pair with fields by position. With three fields and two symbols, the third entry has
    // a label but an empty symbol.
    if (symbols && i < symbols->SymbolCount()) symbol = CloneOf<ISymbol>(symbols->Symbol(i));
    legend_.emplace_back(alias.empty() ? name : alias, std::move(symbol));
  }
}

Ref<ISymbol> ChartRenderer::SymbolByFeature(const Feature& f) const {
  // ChartSymbol returns a copy, so the values set below belong to this feature's symbol alone and
  // the renderer's own stays unchanged.
  auto symbol = ChartSymbol();
  if (auto chart = As<IChartSymbol>(symbol)) {
    for (int32_t i = 0; i < FieldCount(); ++i) {
      const std::string& name = fields_[static_cast<size_t>(i)].first;
      int32_t index = f.GetFields().FindField(name);
      if (index < 0) Raise(kErrInvalidCall, "ChartRenderer", "Field not found: " + name);
      const Variant& v = f.Value(index);
      // Null and empty values count as 0, so field values 12 and Null set value 0 to 12 and value
      // 1 to 0. A missing field, by contrast, raises above.
      chart->SetValue(i, v.IsNull() || v.IsEmpty() ? 0.0 : v.ToDouble());
    }
  }
  return symbol;
}

void ChartRenderer::Save(ObjectOutStream& out) const {
  out.WriteObject(chartSymbol_.get());
  out.WriteUInt32(static_cast<uint32_t>(fields_.size()));
  for (const auto& [name, alias] : fields_) {
    out.WriteString(name);
    out.WriteString(alias);
  }
  out.WriteString(label_);
  out.WriteBool(useOverposter_);
  // The legend follows from the symbol and the fields; only whether it was made is kept.
  out.WriteBool(!legend_.empty());
}

void ChartRenderer::Load(ObjectInStream& in) {
  chartSymbol_ = in.ReadObjectAs<ISymbol>();
  uint32_t n = in.ReadCount(10);  // two tagged texts each
  // Filled aside and moved in when complete, so a read that fails midway leaves no partial list in
  // fields_.
  std::vector<std::pair<std::string, std::string>> fields;
  fields.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    // Read in a statement of its own: as two arguments of one call, the reads could run in either
    // order and swap name and alias.
    std::string name = in.ReadString();
    fields.emplace_back(std::move(name), in.ReadString());
  }
  fields_ = std::move(fields);
  label_ = in.ReadString();
  useOverposter_ = in.ReadBool();
  legend_.clear();
  // Comes last because CreateLegend needs the chart symbol and the fields already loaded.
  if (in.ReadBool()) CreateLegend();
}

PLATFORM_REGISTER_CLASS(SimpleRenderer);
PLATFORM_REGISTER_CLASS(ChartRenderer);

// ---- FeatureLayer -------------------------------------------------------------------------

FeatureLayer::FeatureLayer(const FeatureLayer& o)
    : LayerBase(o),
      featureClass_(o.featureClass_),
      renderer_(CloneOf<IFeatureRenderer>(o.renderer_)) {
  // The copy has a selection of its own (the same features), and no subscribers.
  if (o.selection_) {
    selection_ = New<SelectionSet>(o.selection_->Target());
    for (int32_t oid : o.selection_->IDs()) selection_->Add(oid);
  }
}

Ref<IClone> FeatureLayer::Clone() const { return New<FeatureLayer>(*this); }

void FeatureLayer::SetFeatureClass(const Ref<FeatureClass>& fc) {
  featureClass_ = fc;
  // The ids belong to one feature class, so setting a class starts an empty selection, even when
  // it is the same class again. Subscribers are not told here.
  selection_ = fc ? New<SelectionSet>(fc) : nullptr;
}

Ref<IFeatureCursor> FeatureLayer::SearchDisplayTable(const QueryFilter* filter,
                                                     bool recycling) const {
  return featureClass_->Search(filter, recycling);
}

void FeatureLayer::SelectFeatures(const std::vector<int32_t>& oids) {
  if (!featureClass_) RaiseObjectNotSet();
  // A new set replaces the old one, so a set obtained earlier from DisplaySelectionSet keeps its
  // former ids. Ids for which GetFeature returns nothing are left out.
  auto selection = New<SelectionSet>(featureClass_);
  for (int32_t oid : oids)
    if (featureClass_->GetFeature(oid)) selection->Add(oid);
  selection_ = selection;
  // A copy of the list: a subscriber may unsubscribe while it is told.
  auto subscribers = subscribers_;
  // The new selection is already in place, so a subscriber that asks for it sees the current one.
  // One that is unsubscribed during this round may still be called from the copy.
  for (const auto& [token, notify] : subscribers) notify();
}

// Subscribers are told even if nothing was selected, and a layer without a feature class raises.
void FeatureLayer::ClearSelection() { SelectFeatures({}); }

int FeatureLayer::Subscribe(std::function<void()> onSelectionChanged) {
  // Tokens count up and are not reused, so an old token cannot remove a later subscription. They
  // hold only for the layer that issued them, as a copied layer counts from 1 again.
  int token = nextToken_++;
  subscribers_.emplace_back(token, std::move(onSelectionChanged));
  return token;
}

void FeatureLayer::Unsubscribe(int token) {
  std::erase_if(subscribers_, [token](const auto& s) { return s.first == token; });
}

void FeatureLayer::Save(ObjectOutStream& out) const {
  out.WriteString(name_);
  out.WriteBool(visible_);
  out.WriteObject(featureClass_);
  out.WriteObject(renderer_);
}

void FeatureLayer::Load(ObjectInStream& in) {
  name_ = in.ReadString();
  visible_ = in.ReadBool();
  // Going through the setter also gives the loaded layer an empty selection on the new class; Save
  // writes no selection.
  SetFeatureClass(in.ReadObjectAs<FeatureClass>());
  renderer_ = in.ReadObjectAs<IFeatureRenderer>();
}

PLATFORM_REGISTER_CLASS(FeatureLayer);

// ---- GroupLayer ---------------------------------------------------------------------------

Ref<ILayer> GroupLayer::Layer(int32_t index) const {
  // Checked before the cast, which would turn -1 into a huge position. An empty group raises for
  // any index.
  if (index < 0 || index >= Count()) Raise(kErrSubscript, kSource);
  return layers_[static_cast<size_t>(index)];
}

}  // namespace platform
