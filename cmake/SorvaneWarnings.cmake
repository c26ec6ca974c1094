# Warnings every target of ours is built with; sorvane_warnings(<target>).
# Beyond the usual set: a local that hides another name, a class with virtual
# functions but a plain destructor, a cast that drops const or volatile, and
# an #if on a macro nobody defined.
function(sorvane_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-qual -Wundef)
endfunction()
