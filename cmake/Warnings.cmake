# The project's warning set, on our own code only. Warnings stop the build only when KV_WARNINGS_AS_ERRORS is on:
# the project's scripts and CI turn it on; anyone else building the tree (packagers, users) gets the warnings
# without a compiler's false positive stopping their build.
option(KV_WARNINGS_AS_ERRORS "Treat the project's warnings as errors" OFF)

set(kv_warning_flags
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
    -Woverloaded-virtual -Wold-style-cast -Wcast-qual -Wformat=2 -Wimplicit-fallthrough
    -Wmissing-declarations)
if(KV_WARNINGS_AS_ERRORS)
  list(APPEND kv_warning_flags -Werror)
  # GCC 12 reports -Wrestrict and -Wstringop-overflow inside libstdc++'s own std::string and std::vector code once it
  # is inlined at -O3 (known false positives of that release): they stay warnings, so that Release builds too.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND kv_warning_flags -Wno-error=restrict -Wno-error=stringop-overflow)
  endif()
endif()

# kv_warnings(target): the warning set above for one of our targets.
function(kv_warnings target)
  target_compile_options(${target} PRIVATE ${kv_warning_flags})
endfunction()
