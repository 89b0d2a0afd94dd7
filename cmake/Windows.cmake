# The Windows build (cross-compiled with MinGW-w64, cmake/toolchains/mingw-w64-x86_64.cmake): its libraries, how
# everything links, and how its programs run here (under Wine).
include(${CMAKE_CURRENT_LIST_DIR}/WindowsDeps.cmake)

# No debug information in the Windows tree: its programs run under Wine, not a debugger, and every test program links
# the whole plug-in statically (the deliverables are stripped anyway). This takes a third off the build.
add_compile_options(-g0)

# The wide (UTF-16) Win32 API throughout; Windows 8 is the oldest system served (GetSystemTimePreciseAsFileTime).
add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0602 WINVER=0x0602)

# A DAW loads a plug-in from a folder that holds no runtime DLLs: libstdc++, libgcc, winpthread and libssp (the
# checked calls of the fortified libraries) are linked in statically, into the DLLs and the test programs alike.
add_link_options(-static -static-libgcc -static-libstdc++)
# The libraries are built with Debian's hardening flags; their stack and fortify checks live in libssp, which every
# link takes last (CMake files such as GoogleTest's do not name it).
string(APPEND CMAKE_C_STANDARD_LIBRARIES " -lssp")
string(APPEND CMAKE_CXX_STANDARD_LIBRARIES " -lssp")

# The cross-built programs (tests, tools) run under Wine, in a prefix of this build folder.
set(KV_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix" CACHE PATH "The Wine prefix the Windows programs run in")
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_SOURCE_DIR}/scripts/wine-run.sh;--prefix;${KV_WINE_PREFIX}")

# The deliverables, laid out as they are copied to a Windows machine's plug-in folders.
set(KV_DIST_DIR "${CMAKE_BINARY_DIR}/dist")

# A GoogleTest program whose cases are listed for ctest is run to list them when ctest starts, not while building,
# so that a build needs no Wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
