/*
 * Builds the error for using an empty `Ref`, telling a destroyed target from one never set.
 */
#include "engine/base/ref.h"

#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/type_name.h"

namespace Engine {

void ThrowEmptyRef(const std::type_info& pointerType, bool wasDestroyed) {
  std::string name = SimpleTypeName(pointerType);
  // The type passed is a pointer; the message names its target.
  std::erase(name, '*');
  throw Error(ErrorKind::NullReference, Format("the {0} in use {1}", name,
                                               wasDestroyed ? "has been destroyed" : "is not set"));
}

}  // namespace Engine
