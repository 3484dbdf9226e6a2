/*
 * Passes each holder being bound to two callbacks in a fixed order, so that the tutorial's
 * callback sees what the first has done to the item, and registers the adapters and the parameter
 * component.
 */
#include "ui/lists/scroll_adapters.h"

namespace Quarn::GameFramework {

using namespace Engine;

void ScrollListAdapter::BindHolder(ItemHolder& holder) {
  Call(OnUpdateViewsHolder, holder);
  Call(OnUpdateViewsHolderTutorial, holder);
}
ENGINE_REGISTER_TYPE(ScrollListAdapter);

void ScrollGridAdapter::BindHolder(ItemHolder& holder) {
  Call(OnUpdateViewsHolder, holder);
  Call(OnUpdateViewsHolderTutorial, holder);
}
ENGINE_REGISTER_TYPE(ScrollGridAdapter);

void ScrollGridParamsHolder::Describe(Fields<ScrollGridParamsHolder>& fields) {
  fields.Add("Params", &ScrollGridParamsHolder::Params);
}
ENGINE_REGISTER_TYPE(ScrollGridParamsHolder);

}  // namespace Quarn::GameFramework
