// Capacities of the fixed char arrays inside CLAP structs (NUL included).
#pragma once

#include <cstddef>

namespace clap_abi {

inline constexpr std::size_t kNameSize = 256;   // display names
inline constexpr std::size_t kPathSize = 1024;  // module paths such as "Oscillators/Wavetable 1"

}  // namespace clap_abi
