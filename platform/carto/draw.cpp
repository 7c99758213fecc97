// Drawing of elements, layers and views: each draws its symbols on its geometry, in the order
// the map shows them (bottom layer first, graphics over the layers, elements in container
// order).
#include "platform/carto/map.h"
#include "platform/display/canvas.h"

#include <string>

namespace platform {

void MarkerElement::Draw(Canvas& canvas) const {
  if (symbol_ && geometry_) symbol_->Draw(canvas, *geometry_.get());
}

void TextElement::Draw(Canvas& canvas) const {
  if (!symbol_ || !geometry_ || text_.empty()) return;
  auto symbol = CloneOf<ITextSymbol>(symbol_.get());
  symbol->SetText(text_);
  if (scaleText_) {
    symbol->Draw(canvas, *geometry_.get());
    return;
  }
  // A text that does not scale with the map keeps its size in points on the screen.
  DisplayTransformation screen = canvas.Transformation();
  screen.SetReferenceScale(0);
  Canvas unscaled(canvas.Cairo(), screen);
  symbol->Draw(unscaled, *geometry_.get());
}

void LineElement::Draw(Canvas& canvas) const {
  if (symbol_ && geometry_) symbol_->Draw(canvas, *geometry_.get());
}

void PolygonElement::Draw(Canvas& canvas) const {
  if (symbol_ && geometry_) symbol_->Draw(canvas, *geometry_.get());
}

void GroupElement::Draw(Canvas& canvas) const {
  for (const auto& member : members_) member->Draw(canvas);
}

namespace {

// Each element on its own: one that cannot be drawn is named and the others still are.
void DrawElements(Canvas& canvas, const IGraphicsContainer& container, const std::string& name) {
  int32_t index = 0;
  for (const auto& element : container.Elements()) {
    ++index;
    canvas.DrawPart([&] { element->Draw(canvas); },
                    [&] { return "element " + std::to_string(index) + " of " + name; });
    canvas.BetweenItems();
  }
}

void DrawFeatures(Canvas& canvas, const FeatureClass& fc,
                  const std::function<void(const Feature&)>& draw) {
  auto cursor = fc.Search(nullptr, false);
  while (auto feature = cursor->NextFeature()) {
    if (feature->ShapeRef()) {
      canvas.DrawPart([&] { draw(*feature); },
                      [&] {
                        return "feature " + std::to_string(feature->OID()) + " of \"" +
                               fc.AliasName() + "\"";
                      });
    }
    canvas.BetweenItems();
  }
}

}  // namespace

void GraphicsSubLayer::Draw(Canvas& canvas) const {
  if (Visible()) DrawElements(canvas, *this, "the graphics layer \"" + Name() + "\"");
}

void CompositeGraphicsLayer::Draw(Canvas& canvas) const {
  if (!Visible()) return;
  DrawElements(canvas, *this, "the basic graphics");
  for (const auto& sub : subLayers_) sub->Draw(canvas);
}

void FeatureLayer::Draw(Canvas& canvas) const {
  if (Visible() && featureClass_ && renderer_) renderer_->Draw(canvas, *featureClass_);
}

void GroupLayer::Draw(Canvas& canvas) const {
  if (!Visible()) return;
  // Index 0 is on top: the last layer is drawn first.
  for (auto i = layers_.size(); i-- > 0;) layers_[i]->Draw(canvas);
}

void SimpleRenderer::Draw(Canvas& canvas, const FeatureClass& fc) const {
  const Ref<ISymbol>& symbol = symbol_.get();
  if (!symbol) return;
  DrawFeatures(canvas, fc, [&](const Feature& f) { symbol->Draw(canvas, *f.ShapeRef()); });
}

void ChartRenderer::Draw(Canvas& canvas, const FeatureClass& fc) const {
  if (!chartSymbol_) return;
  DrawFeatures(canvas, fc, [&](const Feature& f) {
    if (auto symbol = SymbolByFeature(f)) symbol->Draw(canvas, *f.ShapeRef());
  });
}

void Map::Draw(Canvas& canvas) const {
  for (auto i = layers_.size(); i-- > 0;) layers_[i]->Draw(canvas);
  basicGraphics_->Draw(canvas);
}

void PageLayout::Draw(Canvas& canvas) const { DrawElements(canvas, *this, "the page"); }

}  // namespace platform
