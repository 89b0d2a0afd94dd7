# kv_deliverable_exports(TARGET): a plug-in module exports its entry points and nothing else, so that each deliverable
# keeps its own registry and statics in a host that loads both.
#  Linux: the version script exports.map beside the target's CMakeLists.txt, and every symbol resolved inside the
#         module (except with sanitizers, whose runtimes come from the host process).
#  Windows: only what the code marks for export, never a symbol of the static libraries; the DLL that goes to a
#         Windows machine carries no debug information (a tenth of the size).
function(kv_deliverable_exports target)
  if(WIN32)
    target_link_options(${target} PRIVATE -Wl,--exclude-all-symbols -Wl,--strip-debug)
  else()
    set(map ${CMAKE_CURRENT_SOURCE_DIR}/exports.map)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
    target_link_options(${target} PRIVATE -Wl,--version-script=${map})
    if(NOT KV_SANITIZE)
      target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
  endif()
endfunction()
