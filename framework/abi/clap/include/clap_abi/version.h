// The CLAP version triple carried by the entry, descriptors and the host record.
#pragma once

#include <cstddef>
#include <cstdint>

namespace clap_abi {

struct Version {
  std::uint32_t major;
  std::uint32_t minor;
  std::uint32_t revision;
};
static_assert(sizeof(Version) == 12 && alignof(Version) == 4);
static_assert(offsetof(Version, minor) == 4 && offsetof(Version, revision) == 8);

// The revision our declarations describe.
inline constexpr Version kVersion{1, 2, 10};

// Every 1.x is ABI-compatible; 0.x was a pre-release and is not.
constexpr bool IsCompatible(const Version& v) { return v.major >= 1; }

}  // namespace clap_abi
