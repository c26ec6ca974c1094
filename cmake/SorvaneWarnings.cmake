# Warnings every target of ours is built with; sorvane_warnings(<target>).
function(sorvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()
