# KV_SANITIZE applies to every target of the tree, so tests, plug-ins and tools share one runtime.
if(KV_SANITIZE)
  add_compile_options(-fsanitize=${KV_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all -g)
  add_link_options(-fsanitize=${KV_SANITIZE})
endif()
