/*
 * Gives the city code one accessor per neighbour interface. Each call goes to core::port again and
 * no reference is cached here; BuilderLayer likewise asks for its port at each use.
 */
#include "game/city/ports/CityPorts.h"

#include "core/Services.h"

namespace game::city::ports {

CityCopyPort& cityCopyPort() { return core::port<CityCopyPort>(); }
CityArenaPort& cityArenaPort() { return core::port<CityArenaPort>(); }
CityChatPort& cityChatPort() { return core::port<CityChatPort>(); }
MainHudPort& mainHudPort() { return core::port<MainHudPort>(); }
CityWeatherPort& cityWeatherPort() { return core::port<CityWeatherPort>(); }
CityBubblesPort& cityBubblesPort() { return core::port<CityBubblesPort>(); }
CityBuildingsPort& cityBuildingsPort() { return core::port<CityBuildingsPort>(); }
CityBuildingNeighbours& cityBuildingNeighbours() { return core::port<CityBuildingNeighbours>(); }

}  // namespace game::city::ports
