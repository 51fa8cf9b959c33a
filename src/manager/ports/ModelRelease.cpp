/*
 * Resolves the model pool port through `core::port`, keeping no reference here.
 */
#include "manager/ports/ModelRelease.h"

#include "core/Services.h"

namespace manager::ports {

ModelRelease& modelRelease() { return core::port<ModelRelease>(); }

}  // namespace manager::ports
