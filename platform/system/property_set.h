#pragma once
// Property sets: (name, value) pairs kept in the order set. Names compare without regard to
// letter case; setting an existing name replaces its value in place; a missing name reads as
// Empty.

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/variant.h"
#include "platform/system/persist.h"

namespace platform {

class IPropertySet : public virtual Object {
 public:
  virtual int32_t Count() const = 0;
  virtual void SetProperty(std::string_view name, const Variant& value) = 0;
  // Pairs names[i] with values[i]; raises 5 when the two lists differ in length.
  virtual void SetProperties(const std::vector<std::string>& names,
                             const std::vector<Variant>& values) = 0;
  virtual Variant GetProperty(std::string_view name) const = 0;
  // Values of the given names, in the order asked; Empty for missing names.
  virtual std::vector<Variant> GetProperties(const std::vector<std::string>& names) const = 0;
  virtual void GetAllProperties(std::vector<std::string>& names,
                                std::vector<Variant>& values) const = 0;
  virtual void RemoveProperty(std::string_view name) = 0;
};

class PropertySet final : public Cloneable<PropertySet, IPropertySet, IClone, IPersistStream> {
 public:
  int32_t Count() const override { return static_cast<int32_t>(names_.size()); }
  void SetProperty(std::string_view name, const Variant& value) override;
  void SetProperties(const std::vector<std::string>& names,
                     const std::vector<Variant>& values) override;
  Variant GetProperty(std::string_view name) const override;
  std::vector<Variant> GetProperties(const std::vector<std::string>& names) const override;
  void GetAllProperties(std::vector<std::string>& names,
                        std::vector<Variant>& values) const override;
  void RemoveProperty(std::string_view name) override;

  std::string_view ClassTag() const override { return "PropertySet"; }
  void Save(ObjectOutStream& out) const override;
  void Load(ObjectInStream& in) override;

  // Copies share object values (the host's IClone of a property set is shallow for values).
  PropertySet() = default;
  PropertySet(const PropertySet&) = default;

 private:
  int Find(std::string_view name) const;
  std::vector<std::string> names_;
  std::vector<Variant> values_;
};

}  // namespace platform
