/*
 * Keeps properties in two parallel vectors, where names_[i] belongs to values_[i], so both must
 * grow and shrink together. Setting, reading and removing by name all go through Find, a linear
 * search that ignores case. Save writes the count and then each name with its value, and Load
 * reads the same layout back.
 */
#include "platform/system/property_set.h"

#include <unordered_set>

#include "platform/runtime/vb.h"

namespace platform {

int PropertySet::Find(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (EqualsIgnoreCase(names_[i], name)) return static_cast<int>(i);
  return -1;
}

// Replacing leaves the stored spelling alone: after "Size", setting "SIZE" changes the value but
// the name stays "Size".
void PropertySet::SetProperty(std::string_view name, const Variant& value) {
  const int i = Find(name);
  if (i >= 0) {
    values_[static_cast<size_t>(i)] = value;
    return;
  }
  names_.emplace_back(name);
  values_.push_back(value);
}

void PropertySet::SetProperties(const std::vector<std::string>& names,
                                const std::vector<Variant>& values) {
  if (names.size() != values.size())
    Raise(kErrInvalidCall, "PropertySet", "The lists of names and values differ in length");
  names_.reserve(names_.size() + names.size());
  values_.reserve(values_.size() + values.size());
  // A name repeated in the list does not fail: the later value replaces the earlier one. The
  // reserved room is therefore an upper bound.
  for (size_t i = 0; i < names.size(); ++i) SetProperty(names[i], values[i]);
}

Variant PropertySet::GetProperty(std::string_view name) const {
  const int i = Find(name);
  return i >= 0 ? values_[static_cast<size_t>(i)] : Variant();
}

std::vector<Variant> PropertySet::GetProperties(const std::vector<std::string>& names) const {
  std::vector<Variant> values;
  values.reserve(names.size());
  for (const auto& name : names) values.push_back(GetProperty(name));
  return values;
}

void PropertySet::GetAllProperties(std::vector<std::string>& names,
                                   std::vector<Variant>& values) const {
  names = names_;
  values = values_;
}

void PropertySet::RemoveProperty(std::string_view name) {
  const int i = Find(name);
  if (i < 0) return;
  names_.erase(names_.begin() + i);
  values_.erase(values_.begin() + i);
}

void PropertySet::Save(ObjectOutStream& out) const {
  out.WriteUInt32(static_cast<uint32_t>(names_.size()));
  for (size_t i = 0; i < names_.size(); ++i) {
    out.WriteString(names_[i]);
    out.WriteVariant(values_[i]);
  }
}

void PropertySet::Load(ObjectInStream& in) {
  // A tagged text (5 bytes at least) and a tagged value (1 byte at least) per property.
  const uint32_t count = in.ReadCount(6);
  std::vector<std::string> names;
  std::vector<Variant> values;
  names.reserve(count);
  values.reserve(count);
  // Saved names are unique; a repeated one is a damaged file, not a value to merge. Looked up
  // by hash, so that a hostile file of many names cannot make the check quadratic.
  std::unordered_set<std::string> seen;
  for (uint32_t i = 0; i < count; ++i) {
    std::string name = in.ReadString();
    // Folding case here makes "Size" and "SIZE" collide, as they would in Find, where the second
    // could never be reached.
    if (!seen.insert(UCase(name)).second) in.Fail("property name repeated");
    names.push_back(std::move(name));
    values.push_back(in.ReadVariant());
  }
  // The members are replaced only once every pair has been read, so a stream that fails midway
  // leaves the old properties whole.
  names_ = std::move(names);
  values_ = std::move(values);
}

PLATFORM_REGISTER_CLASS(PropertySet);

}  // namespace platform
