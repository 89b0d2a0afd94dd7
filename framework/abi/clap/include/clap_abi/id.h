// Identifiers shared by every CLAP area: parameter ids, port ids, timer ids.
#pragma once

#include <cstdint>

namespace clap_abi {

using Id = std::uint32_t;
inline constexpr Id kInvalidId = UINT32_MAX;

}  // namespace clap_abi
