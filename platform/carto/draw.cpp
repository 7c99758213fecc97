// Drawing of elements, layers and views (filled in with the map display).
#include "platform/carto/map.h"
#include "platform/display/canvas.h"

namespace platform {

void MarkerElement::Draw(Canvas&) const {}
void TextElement::Draw(Canvas&) const {}
void LineElement::Draw(Canvas&) const {}
void PolygonElement::Draw(Canvas&) const {}
void GroupElement::Draw(Canvas&) const {}
void GraphicsSubLayer::Draw(Canvas&) const {}
void CompositeGraphicsLayer::Draw(Canvas&) const {}
void FeatureLayer::Draw(Canvas&) const {}
void GroupLayer::Draw(Canvas&) const {}
void SimpleRenderer::Draw(Canvas&, const FeatureClass&) const {}
void ChartRenderer::Draw(Canvas&, const FeatureClass&) const {}
void Map::Draw(Canvas&) const {}
void PageLayout::Draw(Canvas&) const {}

}  // namespace platform
