# Sanitizers for every target of the build, from one cache variable so that the
# asan and fuzz presets share the flags instead of copying them.
# SORVANE_SANITIZERS: a -fsanitize= list such as "address,undefined"; empty for none.
set(SORVANE_SANITIZERS "" CACHE STRING "Sanitizers for every target (-fsanitize= list)")

if(SORVANE_SANITIZERS)
  set(_sorvane_sanitize ${SORVANE_SANITIZERS})
  # The fuzz targets link libFuzzer themselves; everything else is only instrumented for it.
  if(SORVANE_FUZZ)
    string(PREPEND _sorvane_sanitize "fuzzer-no-link,")
  endif()
  add_compile_options(-fsanitize=${_sorvane_sanitize} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${SORVANE_SANITIZERS})
  # A finding of UndefinedBehaviorSanitizer fails the run instead of scrolling past.
  if(SORVANE_SANITIZERS MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()
