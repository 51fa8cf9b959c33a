#pragma once
// Installs, for every interface the scene, resource and sound managers need of their
// neighbours, the in-memory default, unless the root has an implementation already.
// The start-up calls it after the neighbours that exist have installed their own.
namespace core {
class Services;
}

namespace manager::ports {

void installDefaultPorts(core::Services& root);

}  // namespace manager::ports
