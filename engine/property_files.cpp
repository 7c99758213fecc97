#include "engine/property_files.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "engine/chart_data.h"
#include "engine/chart_elements.h"
#include "engine/error_handling.h"
#include "engine/state.h"
#include "platform/carto/map.h"
#include "platform/framework/framework.h"
#include "platform/runtime/vb.h"

namespace Plotvik {

using namespace platform;

namespace {

// The fill kinds a legend keeps, with the type name written beside each symbol. The writer
// and the reader share this one table, so that every kind written is read back.
template <class Kind>
bool IsKind(const ISymbol& symbol) {
  return dynamic_cast<const Kind*>(&symbol) != nullptr;
}

struct FillKind {
  std::string_view name;
  bool (*is)(const ISymbol&);
};

constexpr FillKind kFillKinds[] = {
    {"SimpleFillSymbol", &IsKind<ISimpleFillSymbol>},
    {"MultiLayerFillSymbol", &IsKind<IMultiLayerFillSymbol>},
    {"MarkerFillSymbol", &IsKind<IMarkerFillSymbol>},
    {"PictureFillSymbol", &IsKind<IPictureFillSymbol>},
    {"LineFillSymbol", &IsKind<ILineFillSymbol>},
};

const FillKind* KindOf(const ISymbol& symbol) {
  for (const auto& kind : kFillKinds)
    if (kind.is(symbol)) return &kind;
  return nullptr;
}

// The type names compare exactly, letter case included.
const FillKind* KindNamed(std::string_view name) {
  for (const auto& kind : kFillKinds)
    if (kind.name == name) return &kind;
  return nullptr;
}

std::string Key(std::string_view prefix, size_t index) {
  return std::string(prefix) + std::to_string(index);
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view asciiPrefix) {
  if (text.size() < asciiPrefix.size()) return false;
  return std::equal(asciiPrefix.begin(), asciiPrefix.end(), text.begin(), [](char p, char t) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(p) == lower(t);
  });
}

// Which of a row's entries a key is: "Field" + i, "Symbol" + i or "SymbolType" + i.
enum EntryKind : size_t { kFieldEntry, kSymbolEntry, kTypeEntry, kEntryKinds };

struct Entry {
  EntryKind kind;
  int32_t row;  // kNoRow for an entry that can belong to no row (leading zeros, many digits)
};
constexpr int32_t kNoRow = std::numeric_limits<int32_t>::max();

// The legend entry a key names; none for other keys.
std::optional<Entry> EntryOf(std::string_view name) {
  constexpr std::pair<std::string_view, EntryKind> kPrefixes[] = {{kLegendTypeKey, kTypeEntry},
                                                                  {kLegendSymbolKey, kSymbolEntry},
                                                                  {kLegendFieldKey, kFieldEntry}};
  for (const auto& [prefix, kind] : kPrefixes) {
    if (!StartsWithIgnoreCase(name, prefix)) continue;
    const std::string_view digits = name.substr(prefix.size());
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    if (digits.size() > 5 || (digits.size() > 1 && digits[0] == '0')) return Entry{kind, kNoRow};
    return Entry{kind, std::stoi(std::string(digits))};
  }
  return std::nullopt;
}

// The rows of a legend's symbols set and one symbol slot per row: the row's fill symbol, or
// empty for a row whose chart held no fill symbol of a kind the legend keeps.
struct LegendContent {
  FieldArray fields;
  std::vector<Ref<ISymbol>> symbols;
};

// Empty for a set that is no legend or is damaged: no usable count, entries beyond the rows,
// a field name that is not a text, or a symbol without its kind (or of another kind).
std::optional<LegendContent> ParseLegend(const Ref<IPropertySet>& set) {
  if (!set) return std::nullopt;
  const Variant countValue = set->GetProperty(kLegendCountKey);
  if (countValue.Type() != VarType::Integer && countValue.Type() != VarType::Long)
    return std::nullopt;
  const int32_t count = countValue.ToLong();
  if (count < 0 || count > std::numeric_limits<int16_t>::max()) return std::nullopt;

  // Every entry belongs to a row below the count. The entries are sorted into their rows in
  // one pass: looking each up by name would take time growing with the square of the rows.
  std::vector<std::string> names;
  std::vector<Variant> values;
  set->GetAllProperties(names, values);
  std::vector<std::array<const Variant*, kEntryKinds>> rows(static_cast<size_t>(count));
  for (size_t i = 0; i < names.size(); ++i) {
    const auto entry = EntryOf(names[i]);
    if (!entry) continue;
    if (entry->row >= count) return std::nullopt;
    rows[static_cast<size_t>(entry->row)][entry->kind] = &values[i];
  }

  // ...and a row holds its symbol with its kind, or neither.
  const Variant none;
  const auto value = [&none](const Variant* v) -> const Variant& { return v ? *v : none; };
  LegendContent content;
  content.fields.reserve(rows.size());
  content.symbols.reserve(rows.size());
  for (size_t row = 0; row < rows.size(); ++row) {
    const Variant& field = value(rows[row][kFieldEntry]);
    const Variant& type = value(rows[row][kTypeEntry]);
    const Variant& symbolValue = value(rows[row][kSymbolEntry]);
    if (!field.IsEmpty() && !field.IsString()) return std::nullopt;
    Ref<ISymbol> symbol;
    if (!type.IsEmpty() || !symbolValue.IsEmpty()) {
      if (!type.IsString() || !symbolValue.IsObject()) return std::nullopt;
      const FillKind* kind = KindNamed(type.AsString());
      symbol = As<ISymbol>(symbolValue.AsObject());
      if (!kind || !symbol || !kind->is(*symbol)) return std::nullopt;
    }
    content.fields.push_back({field.IsString() ? field.AsString() : "", static_cast<int16_t>(row)});
    content.symbols.push_back(std::move(symbol));
  }
  return content;
}

// The legend readers' messages: the default title, an OK button and no icon.
void ShowReadMessage(int message) {
  UserServices()->MsgBox(MessageTexts[static_cast<size_t>(message)], msgbox::OKOnly, "");
}

}  // namespace

Ref<PropertySet> ReadPropertySet(const Ref<MemoryBlobStream>& blob) {
  auto set = New<PropertySet>();
  ObjectStream(blob).LoadObject(*set);
  return set;
}

Ref<IPropertySet> LoadPropertySetFromFile(const std::string& path) {
  int32_t line = 0;
  try {
    line = 1;
    auto blob = New<MemoryBlobStream>();
    line = 2;
    blob->LoadFromFile(path);
    line = 3;
    return ReadPropertySet(blob);
  } catch (...) {
    ErrorHandling::ReportCurrentException(
        "LoadPropertySetFromFile " + ErrorHandling::FormatErrorLine(line),
        ErrorHandling::kModeMessageBox);
    return nullptr;
  }
}

void SavePropertySetToFile(const Ref<IPropertySet>& set, const std::string& path) {
  auto blob = New<MemoryBlobStream>();
  ObjectStream(blob).SaveObject(*Cast<IPersistStream>(set));
  // The blob writes a temporary file and renames it over the path.
  blob->SaveToFile(path);
}

Ref<IPropertySet> GetChartMarkerSymbols(const Ref<IElement>& element) {
  try {
    std::vector<std::string> names;
    std::vector<Variant> values;
    if (!GetElementProperties(element, names, values)) {
      UserServices()->MsgBox(MessageTexts[kMsgNoElementData], msgbox::Exclamation | msgbox::OKOnly,
                             "GetChartMarkerSymbols");
      return nullptr;
    }
    auto chartSymbol = Cast<IMarkerElement>(element)->Symbol();
    Cast<IChartSymbol>(chartSymbol);
    auto fillSymbols = Cast<ISymbolArray>(chartSymbol);

    auto set = New<PropertySet>();
    const int32_t count = fillSymbols->SymbolCount();
    set->SetProperty(kLegendCountKey, count);
    for (int32_t i = 0; i < count; ++i) {
      auto symbol = fillSymbols->Symbol(i);
      if (!As<IFillSymbol>(symbol)) continue;
      // Bar i's field is the stored data's name after the chart's own keys.
      const size_t row = static_cast<size_t>(i);
      if (names.size() <= row + kFirstFieldValue) return nullptr;
      set->SetProperty(Key(kLegendFieldKey, row), names[row + kFirstFieldValue]);
      if (const FillKind* kind = KindOf(*symbol)) {
        set->SetProperty(Key(kLegendSymbolKey, row), symbol);
        set->SetProperty(Key(kLegendTypeKey, row), std::string(kind->name));
      }
    }
    return set;
  } catch (const std::exception&) {
    // Not a whole chart: the caller says that there is no legend.
    return nullptr;
  }
}

bool SaveLegendFromMarkerElement(const Ref<IElement>& element, const std::string& path,
                                 Ref<IPropertySet>& values) {
  auto symbolsSet = GetChartMarkerSymbols(element);
  if (!symbolsSet) {
    UserServices()->MsgBox(MessageTexts[kMsgNoLegendData], msgbox::Exclamation | msgbox::OKOnly,
                           "SaveLegendFromMarkerElement");
    return false;
  }
  auto legend = New<PropertySet>();
  legend->SetProperty(kLegendSymbolsKey, symbolsSet);
  if (!values) values = New<PropertySet>();
  legend->SetProperty(kLegendValuesKey, values);
  SavePropertySetToFile(legend, path);
  return true;
}

bool LoadLegend(const std::string& path, FieldArray& legendFields, Ref<ISymbolArray>& symbols) {
  legendFields.clear();
  const std::string ending = UCase(Right(path, 3));
  if (ending == "LEG") {
    // An unreadable file has been reported by the reader; there is nothing more to say.
    auto file = LoadPropertySetFromFile(path);
    if (!file) return false;
    const Variant symbolsValue = file->GetProperty(kLegendSymbolsKey);
    return ReadLegendSymbols(
        symbolsValue.IsObject() ? As<IPropertySet>(symbolsValue.AsObject()) : nullptr, symbols,
        legendFields);
  }
  if (ending == "LYR") return ReadLayerFileSymbols(path, symbols, legendFields);
  return false;
}

bool ReadLegendSymbols(const Ref<IPropertySet>& symbolsSet, const Ref<ISymbolArray>& symbols,
                       FieldArray& legendFields) {
  std::optional<LegendContent> content = ParseLegend(symbolsSet);
  if (!content) {
    ShowReadMessage(kMsgLegendSymbolsMismatch);
    return false;
  }
  ISymbolArray& list = *symbols;  // an empty list raises here, before anything changed
  for (const auto& symbol : content->symbols) list.AddSymbol(symbol);
  legendFields = std::move(content->fields);
  return true;
}

bool ReadLayerFileSymbols(const std::string& path, Ref<ISymbolArray>& symbols,
                          FieldArray& legendFields) {
  LayerFile file;
  file.Open(path);
  auto renderer = Cast<IGeoFeatureLayer>(file.Layer())->Renderer();
  auto chartRenderer = As<IChartRenderer>(renderer);
  if (!chartRenderer) {
    ShowReadMessage(kMsgNotChartLayerFile);
    return false;
  }
  auto chartSymbols = Cast<ISymbolArray>(chartRenderer->ChartSymbol());
  auto fields = Cast<IRendererFields>(renderer);
  const int32_t count = chartSymbols->SymbolCount();
  if (fields->FieldCount() > count) {
    ShowReadMessage(kMsgLegendSymbolsMismatch);
    return false;
  }
  // Rows beyond the renderer's fields keep an empty name; every row's index is its symbol.
  FieldArray rows(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) rows[static_cast<size_t>(i)].Index = static_cast<int16_t>(i);
  for (int32_t i = 0; i < fields->FieldCount(); ++i)
    rows[static_cast<size_t>(i)].Name = fields->Field(i);
  symbols = chartSymbols;
  legendFields = std::move(rows);
  return true;
}

}  // namespace Plotvik
