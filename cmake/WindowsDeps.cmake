# The Windows build's third-party libraries: Debian's source packages cross-built as static libraries by
# scripts/windows-deps.sh into a prefix cached outside the build folder. Configuring builds them when the cache lacks
# them (a few minutes once per machine), then pkg-config and find_package look there only.
set(KV_WINDOWS_DEPS_JOBS "" CACHE STRING "Parallel jobs for building the Windows libraries (empty: all cores)")
set(kvDepsScript "${CMAKE_SOURCE_DIR}/scripts/windows-deps.sh")
set(kvDepsArgs)
if(KV_WINDOWS_DEPS_JOBS)
  list(APPEND kvDepsArgs --jobs "${KV_WINDOWS_DEPS_JOBS}")
endif()
execute_process(COMMAND bash "${kvDepsScript}" ${kvDepsArgs} RESULT_VARIABLE kvDepsResult)
if(NOT kvDepsResult EQUAL 0)
  message(FATAL_ERROR "scripts/windows-deps.sh failed (${kvDepsResult})")
endif()
execute_process(COMMAND bash "${kvDepsScript}" --print-prefix OUTPUT_VARIABLE KV_WINDOWS_DEPS_PREFIX
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Windows libraries: ${KV_WINDOWS_DEPS_PREFIX}")
# A new prefix (the script or its pins changed): what pkg-config and find_package found in the old one is forgotten.
if(DEFINED CACHE{KV_WINDOWS_DEPS_PREFIX_FOUND} AND NOT KV_WINDOWS_DEPS_PREFIX_FOUND STREQUAL KV_WINDOWS_DEPS_PREFIX)
  get_property(kvCacheEntries DIRECTORY PROPERTY CACHE_VARIABLES)
  foreach(entry IN LISTS kvCacheEntries)
    if(entry MATCHES "^(__pkg_config_|pkgcfg_lib_)" OR entry MATCHES "^(GTest|benchmark)_DIR$")
      unset(${entry} CACHE)
    endif()
  endforeach()
endif()
set(KV_WINDOWS_DEPS_PREFIX_FOUND "${KV_WINDOWS_DEPS_PREFIX}" CACHE INTERNAL "The prefix the cached finds come from")
# Rerun the check when the script changes (a new pin means a new prefix).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${kvDepsScript}")

list(APPEND CMAKE_FIND_ROOT_PATH "${KV_WINDOWS_DEPS_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${KV_WINDOWS_DEPS_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${KV_WINDOWS_DEPS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
unset(ENV{PKG_CONFIG_SYSROOT_DIR})
