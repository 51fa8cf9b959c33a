/*
 * Gives the copy ports one accessor each, which looks the port up by its type through core::port
 * on every call. No reference is kept here, so the callers hold whatever that lookup hands back at
 * the time.
 */
#include "game/copy/ports/CopyPorts.h"

#include "core/Services.h"

namespace game::copy_ports {

CopyHudPort& copyHudPort() { return core::port<CopyHudPort>(); }
CopyFightPort& copyFightPort() { return core::port<CopyFightPort>(); }
CopyEquipPort& copyEquipPort() { return core::port<CopyEquipPort>(); }
CopyStoryPort& copyStoryPort() { return core::port<CopyStoryPort>(); }
CopyPanelsPort& copyPanelsPort() { return core::port<CopyPanelsPort>(); }
CopyMapPort& copyMapPort() { return core::port<CopyMapPort>(); }
CopyActivityPort& copyActivityPort() { return core::port<CopyActivityPort>(); }
CopyMaterialPort& copyMaterialPort() { return core::port<CopyMaterialPort>(); }
CopyTrialPort& copyTrialPort() { return core::port<CopyTrialPort>(); }
CopyTombPort& copyTombPort() { return core::port<CopyTombPort>(); }

}  // namespace game::copy_ports
