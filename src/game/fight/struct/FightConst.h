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

namespace game::fight::statuskind {

// The status kinds the view reacts to (the Odd rows' `status.cate`).
inline constexpr std::uint32_t dizziness = 6;
inline constexpr std::uint32_t sneak = 36;
inline constexpr std::uint32_t resurrection = 54;
inline constexpr std::uint32_t taunt = 89;
inline constexpr std::uint32_t disillusion = 128;
inline constexpr std::uint32_t windfury = 134;
inline constexpr std::uint32_t sheep = 195;
inline constexpr std::uint32_t frog = 196;
inline constexpr std::uint32_t petrifaction = 201;
inline constexpr std::uint32_t hurricane = 202;
// Statuses whose addition cuts an approach short.
inline constexpr std::uint32_t oddList[] = {1167, 1168, 1186, 1280};

}  // namespace game::fight::statuskind
