// Drawing of the symbols (filled in with the map display).
#include "platform/display/canvas.h"
#include "platform/display/symbols.h"

namespace platform {

void SimpleLineSymbol::Draw(Canvas&, const IGeometry&) const {}
void CartographicLineSymbol::Draw(Canvas&, const IGeometry&) const {}
void SimpleFillSymbol::Draw(Canvas&, const IGeometry&) const {}
void MultiLayerFillSymbol::Draw(Canvas&, const IGeometry&) const {}
void MarkerFillSymbol::Draw(Canvas&, const IGeometry&) const {}
void PictureFillSymbol::Draw(Canvas&, const IGeometry&) const {}
void LineFillSymbol::Draw(Canvas&, const IGeometry&) const {}
void LineCallout::Draw(Canvas&, const Point&, const Envelope&) const {}
void SimpleMarkerSymbol::Draw(Canvas&, const IGeometry&) const {}
void BarChartSymbol::Draw(Canvas&, const IGeometry&) const {}
void TextSymbol::Draw(Canvas&, const IGeometry&) const {}

}  // namespace platform
