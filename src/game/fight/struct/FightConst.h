#pragma once
// The effect names the battle view plays on its own (not from a skill's definitions),
// shared by the log translator, the fight HUD, the totem playback and the roles. Each
// names a style of the shipped effect definitions, "style%flag" where a flag is needed.
#include <cstdint>
#include <string_view>

namespace game::fight::fightconst {

inline constexpr std::string_view CALL_EFFECTID = "szf-tx-01";
inline constexpr std::string_view POWER_EFFECTID = "tx-jinengshifang01";
inline constexpr std::string_view RESURRECTION = "BUFF2-21";
inline constexpr std::string_view REVIVE_EFFECTID = "tx-fuhuo-01%physical7";
inline constexpr std::string_view SHOUJI = "tx-shouji-shouji1";
inline constexpr std::string_view WITCHCRAFT = "tx-bianshen-01%physical4";
inline constexpr std::string_view TOTEM_FIRE = "tt-tb-tx01";
inline constexpr std::string_view TOTEM_READY = "TT-jh-tx01";
inline constexpr std::uint32_t BUFF_CLEAR = 15728640;

}  // namespace game::fight::fightconst
