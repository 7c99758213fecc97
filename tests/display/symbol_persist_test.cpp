// Stream round trip of every colour, font and symbol class, deterministic writing, and what
// Load refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/display/symbols.h"
#include "tests/geometry/forged_object.h"

using namespace platform;

namespace {

// Each call writes to a new stream, so the bytes depend on the object alone and not on what was
// written before it.
std::vector<uint8_t> Bytes(const Ref<Object>& o) {
  ObjectOutStream out;
  out.WriteObject(o);
  return out.Bytes();
}

// AtEnd catches a Load that reads fewer bytes than were written, even when the fields it did read
// look right. It is only an EXPECT, so the object is still returned; it may be null, and the
// caller has to check before using it.
Ref<Object> Read(const std::vector<uint8_t>& bytes) {
  ObjectInStream in(bytes);
  auto o = in.ReadObject();
  EXPECT_TRUE(in.AtEnd());
  return o;
}

// A missing colour becomes -1, a value that Load refuses for an RgbColor (see
// LoadRejectsNonsense), so a colour lost on the way cannot pass for one that was read.
int32_t Rgb(const Ref<IColor>& c) { return c ? c->RGB() : -1; }

// Field comparisons of the classes that nest in others.
void ExpectSameLine(const ILineSymbol& a, const ILineSymbol& b) {
  // Numbers are compared exactly, here and in the helpers below: a stream has to give back the
  // same value, not a close one.
  EXPECT_EQ(a.Width(), b.Width());
  EXPECT_EQ(Rgb(a.Color()), Rgb(b.Color()));
  auto sa = dynamic_cast<const SimpleLineSymbol*>(&a);
  auto sb = dynamic_cast<const SimpleLineSymbol*>(&b);
  // Both sides must agree on being a SimpleLineSymbol before sb is dereferenced. A failed ASSERT
  // leaves only this helper, and the calling comparison goes on. Other line classes are compared
  // by width and colour alone.
  ASSERT_EQ(sa == nullptr, sb == nullptr);
  if (sa) {
    EXPECT_EQ(sa->Style, sb->Style);
  }
}

void ExpectSameFillBase(const IFillSymbol& a, const IFillSymbol& b) {
  EXPECT_EQ(Rgb(a.Color()), Rgb(b.Color()));
  // An outline must be there on both sides or on neither; without this check the next line could
  // dereference a null b.Outline().
  ASSERT_EQ(a.Outline() == nullptr, b.Outline() == nullptr);
  if (a.Outline()) ExpectSameLine(*a.Outline(), *b.Outline());
}

void ExpectSameMarkerBase(const IMarkerSymbol& a, const IMarkerSymbol& b) {
  EXPECT_EQ(a.Size(), b.Size());
  EXPECT_EQ(a.Angle(), b.Angle());
  EXPECT_EQ(Rgb(a.Color()), Rgb(b.Color()));
}

void ExpectSameCallout(const LineCallout& a, const LineCallout& b) {
  ASSERT_EQ(a.AnchorPoint() == nullptr, b.AnchorPoint() == nullptr);
  if (a.AnchorPoint()) {
    EXPECT_EQ(a.AnchorPoint()->X(), b.AnchorPoint()->X());
    EXPECT_EQ(a.AnchorPoint()->Y(), b.AnchorPoint()->Y());
  }
  EXPECT_EQ(a.LeaderTolerance(), b.LeaderTolerance());
  EXPECT_EQ(a.Gap(), b.Gap());
  // The leader line is dereferenced on both sides without a null check, so this helper is only for
  // callouts that have one. An anchor may be missing, a leader line may not.
  ExpectSameLine(*a.LeaderLine(), *b.LeaderLine());
}

// Takes the colour as one packed number, so a case can pass any distinct value such as 77 or 0xFF.
// The black made first is only a start that SetRGB replaces. Every call builds a new line and a
// new colour, so no two symbols share them by accident.
Ref<SimpleLineSymbol> Dashed(double width, int32_t rgb) {
  auto l = New<SimpleLineSymbol>();
  l->SetWidth(width);
  auto c = MakeRgb(0, 0, 0);
  c->SetRGB(rgb);
  l->SetColor(c);
  l->Style = LineStyle::DashDot;
  return l;
}

// One class: an object with every field away from its default, and the comparison of an
// object read back with it.
struct Case {
  const char* name;
  // Has to build a new, equal object on each call: the round trip calls it twice and expects the
  // same bytes.
  std::function<Ref<Object>()> make;
  // Takes the original first and the object read back second. The order matters, since some
  // comparisons look at the second one only.
  std::function<void(const Object&, const Object&)> same;
};

// Wraps functions typed for T in the untyped signatures of Case, so that all classes fit in one
// vector. T has to be named in the call, because it cannot be deduced from a lambda passed as a
// std::function.
template <class T>
Case Make(const char* name, std::function<Ref<T>()> make,
          std::function<void(const T&, const T&)> same) {
  return {name, [make] { return Ref<Object>(make()); },
          [same](const Object& a, const Object& b) {
            auto* ta = dynamic_cast<const T*>(&a);
            auto* tb = dynamic_cast<const T*>(&b);
            // Stops before the references are formed if either cast gave null, which is what
            // happens when the stream yields an object of an unrelated class.
            ASSERT_TRUE(ta && tb) << "read back as another class";
            same(*ta, *tb);
          }};
}

// Both the round trip and the truncation test run over this list, so a class added here is covered
// by both. A class with optional parts needs a second entry to exercise its nulls, as
// SimpleFillSymbol and LineCallout have.
std::vector<Case> AllClasses() {
  std::vector<Case> cases;
  cases.push_back(Make<RgbColor>(
      "RgbColor",
      [] {
        auto c = MakeRgb(1, 2, 3);
        c->SetTransparency(0);
        return c;
      },
      [](auto& a, auto& b) {
        EXPECT_EQ(a.RGB(), b.RGB());
        EXPECT_EQ(a.Transparency(), b.Transparency());
      }));
  cases.push_back(Make<StdFont>(
      "StdFont",
      [] {
        auto f = New<StdFont>();
        // The name ends in a two-byte UTF-8 letter, given as escapes so that the encoding of the
        // source does not matter. A string cut or converted by characters instead of bytes would
        // show up here.
        f->Name = "DejaVu Serif \xD0\x96", f->Size = 13.5, f->Bold = f->Italic = true;
        f->Underline = f->Strikethrough = true, f->Charset = 204;
        return f;
      },
      [](auto& a, auto& b) {
        EXPECT_EQ(a.Name, b.Name);
        EXPECT_EQ(a.Size, b.Size);
        EXPECT_EQ(a.Bold, b.Bold);
        EXPECT_EQ(a.Italic, b.Italic);
        EXPECT_EQ(a.Underline, b.Underline);
        EXPECT_EQ(a.Strikethrough, b.Strikethrough);
        EXPECT_EQ(a.Charset, b.Charset);
      }));
  cases.push_back(Make<SimpleLineSymbol>(
      "SimpleLineSymbol", [] { return Dashed(2.5, 0x123456); },
      [](auto& a, auto& b) { ExpectSameLine(a, b); }));
  cases.push_back(Make<CartographicLineSymbol>(
      "CartographicLineSymbol",
      [] {
        auto l = New<CartographicLineSymbol>();
        l->SetWidth(3), l->SetColor(MakeRgb(9, 8, 7));
        l->Cap = LineCap::Square, l->Join = LineJoin::Bevel, l->MiterLimit = 2;
        l->Template = {{1, 2}, {3.5, 0.5}}, l->Interval = 4;
        return l;
      },
      [](auto& a, auto& b) {
        ExpectSameLine(a, b);
        EXPECT_EQ(a.Cap, b.Cap);
        EXPECT_EQ(a.Join, b.Join);
        EXPECT_EQ(a.MiterLimit, b.MiterLimit);
        // Vector equality covers the number of dashes as well as both numbers of each pair.
        EXPECT_EQ(a.Template, b.Template);
        EXPECT_EQ(a.Interval, b.Interval);
      }));
  cases.push_back(Make<SimpleFillSymbol>(
      "SimpleFillSymbol",
      [] {
        auto f = New<SimpleFillSymbol>();
        f->SetColor(MakeRgb(200, 100, 0)), f->SetOutline(Dashed(4, 0xFF));
        f->Style = FillStyle::Cross;
        return f;
      },
      [](auto& a, auto& b) {
        ExpectSameFillBase(a, b);
        EXPECT_EQ(a.Style, b.Style);
      }));
  cases.push_back(Make<SimpleFillSymbol>(
      "SimpleFillSymbol without outline or colour",
      [] {
        auto f = New<SimpleFillSymbol>();
        // Both parts are null, so null references go through the stream, and the comparison passes
        // only if they come back null rather than as defaults. Style is not compared here, but the
        // byte comparison in the round trip still covers it.
        f->SetColor(nullptr), f->SetOutline(nullptr);
        return f;
      },
      [](auto& a, auto& b) { ExpectSameFillBase(a, b); }));
  cases.push_back(Make<MultiLayerFillSymbol>(
      "MultiLayerFillSymbol",
      [] {
        auto m = New<MultiLayerFillSymbol>();
        auto lower = New<SimpleFillSymbol>();
        lower->SetColor(MakeRgb(1, 1, 1));
        m->AddLayer(lower);
        // The layer added last gets index 0. This LineFillSymbol is therefore expected at 0, and
        // the SimpleFillSymbol added before it at 1.
        m->AddLayer(New<LineFillSymbol>());
        return m;
      },
      [](auto& a, auto& b) {
        ASSERT_EQ(a.LayerCount(), b.LayerCount());
        EXPECT_TRUE(As<LineFillSymbol>(b.Layer(0)));
        ExpectSameFillBase(*a.Layer(1), *b.Layer(1));
      }));
  cases.push_back(Make<MarkerFillSymbol>(
      "MarkerFillSymbol",
      [] {
        auto m = New<MarkerFillSymbol>();
        auto marker = New<SimpleMarkerSymbol>();
        marker->SetSize(3);
        m->SetMarkerSymbol(marker), m->SeparationX = 5, m->SeparationY = 6;
        m->SetOutline(Dashed(1, 2));
        return m;
      },
      [](auto& a, auto& b) {
        ExpectSameFillBase(a, b);
        ExpectSameMarkerBase(*a.MarkerSymbol(), *b.MarkerSymbol());
        EXPECT_EQ(a.SeparationX, b.SeparationX);
        EXPECT_EQ(a.SeparationY, b.SeparationY);
      }));
  cases.push_back(Make<PictureFillSymbol>(
      "PictureFillSymbol",
      [] {
        auto p = New<PictureFillSymbol>();
        // The zero in the middle shows that the data is kept by its length and not up to the first
        // zero; 255 shows that bytes stay unsigned.
        p->PictureData = {0x89, 'P', 'N', 'G', 0, 255}, p->XScale = 2, p->YScale = 0.5;
        return p;
      },
      [](auto& a, auto& b) {
        ExpectSameFillBase(a, b);
        EXPECT_EQ(a.PictureData, b.PictureData);
        EXPECT_EQ(a.XScale, b.XScale);
        EXPECT_EQ(a.YScale, b.YScale);
      }));
  cases.push_back(Make<LineFillSymbol>(
      "LineFillSymbol",
      [] {
        auto l = New<LineFillSymbol>();
        l->SetLineSymbol(Dashed(0.5, 77)), l->Angle = -30, l->Separation = 7, l->Offset = 1;
        return l;
      },
      [](auto& a, auto& b) {
        ExpectSameFillBase(a, b);
        ExpectSameLine(*a.LineSymbol(), *b.LineSymbol());
        EXPECT_EQ(a.Angle, b.Angle);
        EXPECT_EQ(a.Separation, b.Separation);
        EXPECT_EQ(a.Offset, b.Offset);
      }));
  cases.push_back(Make<LineCallout>(
      "LineCallout",
      [] {
        auto c = New<LineCallout>();
        c->SetAnchorPoint(New<Point>(12.5, -3)), c->SetGap(3), c->SetLeaderTolerance(9);
        c->SetLeaderLine(Dashed(2, 0xABCDEF));
        return c;
      },
      [](auto& a, auto& b) { ExpectSameCallout(a, b); }));
  cases.push_back(Make<LineCallout>(
      "LineCallout without anchor", [] { return New<LineCallout>(); },
      [](auto& a, auto& b) { ExpectSameCallout(a, b); }));
  cases.push_back(Make<SimpleMarkerSymbol>(
      "SimpleMarkerSymbol",
      [] {
        auto m = New<SimpleMarkerSymbol>();
        m->SetSize(11), m->SetAngle(30), m->SetColor(MakeRgb(5, 5, 5));
        m->Style = MarkerStyle::Diamond, m->Outline = true, m->OutlineSize = 2;
        m->SetOutlineColor(MakeRgb(0, 255, 0));
        m->SetBackground(New<LineCallout>());
        return m;
      },
      [](auto& a, auto& b) {
        ExpectSameMarkerBase(a, b);
        EXPECT_EQ(a.Style, b.Style);
        EXPECT_EQ(a.Outline, b.Outline);
        EXPECT_EQ(a.OutlineSize, b.OutlineSize);
        EXPECT_EQ(Rgb(a.OutlineColor()), Rgb(b.OutlineColor()));
        // Only the class of the background is checked, since the callout's fields have cases of
        // their own.
        EXPECT_TRUE(As<LineCallout>(b.Background()));
      }));
  cases.push_back(Make<BarChartSymbol>(
      "BarChartSymbol",
      [] {
        auto s = New<BarChartSymbol>();
        auto red = New<SimpleFillSymbol>();
        red->SetColor(MakeRgb(255, 0, 0));
        s->AddSymbol(red), s->AddSymbol(New<LineFillSymbol>()), s->AddSymbol(red);
        s->SetValue(0, 12.25), s->SetValue(1, -3), s->SetValue(2, 0);
        s->SetMaxValue(40), s->SetShowAxes(true), s->SetSpacing(1.5);
        s->SetVerticalBars(false), s->SetWidth(7), s->SetDisplay3D(true), s->SetThickness(4);
        s->SetSize(33), s->SetAngle(5), s->SetColor(MakeRgb(1, 0, 0));
        s->SetAxesSymbol(Dashed(0.25, 9));
        // Relies on a new chart having a LineCallout as its background. The changed callout is set
        // again afterwards, so the case holds whether Background hands out the object itself or a
        // copy.
        auto callout = Cast<LineCallout>(s->Background());
        callout->SetAnchorPoint(New<Point>(1, 2)), callout->SetGap(3);
        s->SetBackground(callout);
        return s;
      },
      [](auto& a, auto& b) {
        ExpectSameMarkerBase(a, b);
        ASSERT_EQ(a.SymbolCount(), b.SymbolCount());
        ExpectSameFillBase(*Cast<IFillSymbol>(a.Symbol(0)), *Cast<IFillSymbol>(b.Symbol(0)));
        EXPECT_TRUE(As<LineFillSymbol>(b.Symbol(1)));
        // One symbol held twice is read back as one.
        EXPECT_EQ(b.Symbol(0).get(), b.Symbol(2).get());
        // Must be an ASSERT: the loop below runs to a's count and also uses the index on b.
        ASSERT_EQ(a.ValueCount(), b.ValueCount());
        for (int32_t i = 0; i < a.ValueCount(); ++i) EXPECT_EQ(a.Value(i), b.Value(i));
        EXPECT_EQ(a.MaxValue(), b.MaxValue());
        EXPECT_EQ(a.ShowAxes(), b.ShowAxes());
        EXPECT_EQ(a.Spacing(), b.Spacing());
        EXPECT_EQ(a.VerticalBars(), b.VerticalBars());
        EXPECT_EQ(a.Width(), b.Width());
        EXPECT_EQ(a.Display3D(), b.Display3D());
        EXPECT_EQ(a.Thickness(), b.Thickness());
        ExpectSameLine(*a.AxesSymbol(), *b.AxesSymbol());
        ExpectSameCallout(*Cast<LineCallout>(a.Background()), *Cast<LineCallout>(b.Background()));
      }));
  cases.push_back(Make<TextSymbol>(
      "TextSymbol",
      [] {
        auto t = New<TextSymbol>();
        auto f = New<StdFont>();
        f->Name = "DejaVu Sans Mono", f->Italic = true;
        t->SetFont(f), t->SetSize(14), t->SetColor(MakeRgb(0, 0, 200));
        t->SetHorizontalAlignment(HAlign::Right), t->SetVerticalAlignment(VAlign::Top);
        t->SetAngle(-15), t->SetText("12,5 \xE2\x82\xAC");
        return t;
      },
      [](auto& a, auto& b) {
        EXPECT_EQ(a.Font()->Name, b.Font()->Name);
        EXPECT_EQ(a.Font()->Italic, b.Font()->Italic);
        EXPECT_EQ(a.Size(), b.Size());
        EXPECT_EQ(Rgb(a.Color()), Rgb(b.Color()));
        EXPECT_EQ(a.HorizontalAlignment(), b.HorizontalAlignment());
        EXPECT_EQ(a.VerticalAlignment(), b.VerticalAlignment());
        EXPECT_EQ(a.Angle(), b.Angle());
        EXPECT_EQ(a.Text(), b.Text());
      }));
  return cases;
}

}  // namespace

// Three checks that complement each other. Two equal objects must give equal bytes, so nothing
// like an address may get into the stream. The getters must agree, which finds a field that is
// never written at all. Writing the copy again must give the same bytes, which finds a field that
// is written but not restored, even if the comparison forgets it.
TEST(SymbolPersist, RoundTripOfEveryClass) {
  for (const auto& c : AllClasses()) {
    SCOPED_TRACE(c.name);
    auto original = c.make();
    auto bytes = Bytes(original);
    EXPECT_EQ(Bytes(c.make()), bytes) << "writing is not deterministic";
    auto back = Read(bytes);
    ASSERT_TRUE(back);
    c.same(*original, *back);
    EXPECT_EQ(Bytes(back), bytes) << "a field is lost on the way";
  }
}

TEST(SymbolPersist, TruncatedStreamsFailCleanly) {
  for (const auto& c : AllClasses()) {
    SCOPED_TRACE(c.name);
    auto bytes = Bytes(c.make());
    // Tries every proper prefix, from the empty stream to one byte short, so the cut falls inside
    // nested objects too. The full length is left out because it is valid.
    for (size_t n = 0; n < bytes.size(); ++n) {
      std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(n));
      try {
        ObjectInStream in(cut);
        in.ReadObject();
        ADD_FAILURE() << "a stream cut at " << n << " of " << bytes.size() << " was read";
      } catch (const Error& e) {
        // Only this error number will do. An exception of another type is not caught here and
        // fails the test as a whole, while ADD_FAILURE lets the remaining lengths run.
        EXPECT_EQ(e.Number(), kErrBadFileFormat);
      }
    }
  }
}

namespace {

// Writes the valid start of a line symbol, width 1 and no colour, so that a case is refused for
// what follows it. It has to stay in step with the order in which the line classes load their
// fields.
void LineBase(ObjectOutStream& o) {
  o.WriteDouble(1);
  o.WriteObject(nullptr);
}

}  // namespace

// Each entry names a class and writes its fields by hand in the order Load reads them. When that
// order changes, the entry has to change too; otherwise it may still be refused, but for another
// reason than the one it is there for.
TEST(SymbolPersist, LoadRejectsNonsense) {
  forged::ExpectAllRejected({
      {"RgbColor", [](auto& o) { o.WriteInt32(-1), o.WriteInt16(255); }},
      {"RgbColor", [](auto& o) { o.WriteInt32(0), o.WriteInt16(256); }},
      {"StdFont",
       [](auto& o) {
         // The flags and the last number are valid and complete the object, so the size that is
         // not a number is the only ground for refusal.
         o.WriteString("Arial"), o.WriteDouble(std::nan(""));
         for (int i = 0; i < 4; ++i) o.WriteBool(false);
         o.WriteInt16(0);
       }},
      {"SimpleLineSymbol", [](auto& o) { LineBase(o), o.WriteInt32(7); }},
      {"SimpleLineSymbol", [](auto& o) { o.WriteDouble(INFINITY), o.WriteObject(nullptr); }},
      // A colour where a line symbol belongs.
      {"SimpleFillSymbol",
       [](auto& o) { o.WriteObject(nullptr), o.WriteObject(MakeRgb(1, 2, 3)), o.WriteInt32(0); }},
      {"SimpleFillSymbol",
       [](auto& o) { o.WriteObject(nullptr), o.WriteObject(nullptr), o.WriteInt32(-1); }},
      {"CartographicLineSymbol",
       [](auto& o) {
         // Everything before the count is acceptable, which leaves the count as the thing to
         // refuse. No dash follows it.
         LineBase(o), o.WriteInt32(0), o.WriteInt32(0), o.WriteDouble(4);
         o.WriteUInt32(100'000'000);  // far more dashes than the stream holds
       }},
      {"MultiLayerFillSymbol",
       [](auto& o) {
         o.WriteObject(nullptr), o.WriteObject(nullptr);
         // A null object is well formed as far as the stream goes, as the null colour and outline
         // before it show, so it is the loading of the layers that has to refuse it.
         o.WriteUInt32(1), o.WriteObject(nullptr);  // a missing layer
       }},
      {"TextSymbol", [](auto& o) { o.WriteObject(nullptr); }},  // no font
      {"BarChartSymbol",
       [](auto& o) {
         // The marker's own fields and an empty symbol list come first. The count after them is
         // the largest 32-bit value, which would turn into -1 as an int32_t, the type that indexes
         // the values.
         o.WriteDouble(8), o.WriteDouble(0), o.WriteObject(nullptr);
         o.WriteUInt32(0), o.WriteUInt32(0xFFFFFFFF);  // values
       }},
  });
}
