/*
 * Declares the authored fields of hubs and their entries, and looks a component up by comparing
 * keys in list order.
 */
#include "ui/component_ref_hub.h"

#include <algorithm>

#include "boot/services/g_util.h"
#include "boot/services/log.h"
#include "engine/scene/scene_object.h"

namespace Quarn::GameFramework {

using namespace Engine;

void ComponentRef::Describe(Fields<ComponentRef>& fields) {
  // `key` is protected in `KeyedRef`, so its address can be taken here only through the derived
  // class.
  fields.Add("key", &ComponentRef::key);
  fields.Add("Component", &ComponentRef::Component);
}

void ComponentRefOld::Describe(Fields<ComponentRefOld>& fields) {
  fields.Add("key", &ComponentRefOld::key);
  fields.Add("StyleGroupName", &ComponentRefOld::StyleGroupName);
  fields.Add("StyleKey", &ComponentRefOld::StyleKey);
}

void ComponentRefHub::Describe(Fields<ComponentRefHub>& fields) {
  fields.Add("ComRefs", &ComponentRefHub::ComRefs);
}
ENGINE_REGISTER_TYPE(ComponentRefHub);

Ref<Component> ComponentRefHub::Find(const std::string& key) const {
  const auto entry = std::ranges::find(ComRefs, key, &ComponentRef::Key);
  // An entry whose component is empty counts as found, and gives an empty result without the
  // warning.
  if (entry != ComRefs.end()) return entry->Component;
  Log::Warning(key + " not found in " + GUtil::GetHierarchyPath(GetTransform()));
  return {};
}

}  // namespace Quarn::GameFramework
