/*
 * Turns the value of an asset field into an asset: a record is created blank and then filled, a
 * text is loaded as an address, and null gives null.
 */
#include "engine/content/asset_kind.h"

#include "engine/base/format.h"
#include "engine/base/type_name.h"
#include "engine/content/asset_source.h"
#include "engine/content/authored_value.h"

namespace Engine {

std::shared_ptr<Asset> AssetKind::Read(const AuthoredValue& value) const {
  std::shared_ptr<Asset> asset;
  if (value.IsRecord()) {
    asset = CreateFor(value);
    Fill(*asset, value);
  } else if (!value.IsNull()) {
    const std::string address = ResolveAddress(value.AsText(), value.FilePath());
    value.Blame([&] { asset = value.Source().Load(address, *this); });
  }
  return asset;
}

std::shared_ptr<Asset> AssetKind::CreateFor(const AuthoredValue& record) const {
  const TypeInfo& named = Types::NamedBy(record, described);
  auto asset = std::dynamic_pointer_cast<Asset>(named.create());
  // `accepts` runs only on a real asset; a named type that is not one leaves the pointer null.
  if (!asset || !accepts(*asset)) {
    record.Fail(Format("expected a {0}, found a {1}", SimpleTypeName(type), named.Name()));
  }
  return asset;
}

void AssetKind::Fill(Asset& asset, const AuthoredValue& record) const {
  const TypeInfo& named = Types::NamedBy(record, described);
  try {
    named.Read(asset, record);
    record.Blame([&] { asset.OnLoaded(); });
  } catch (...) {
    // Blank again, or a record that names it back would keep both alive and pass for loaded.
    const std::shared_ptr<Authored> blank = named.create();
    // Emptied in place, as others may already hold this asset. The casts to void* give the start
    // of the whole object, whichever base is pointed at.
    named.fields().Copy(dynamic_cast<void*>(&asset), dynamic_cast<void*>(blank.get()), {});
    throw;
  }
}

}  // namespace Engine
