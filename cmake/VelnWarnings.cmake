# Strict warnings for our own targets only; JUCE's and generated sources are not ours to warn about.
set(VELN_WARNING_FLAGS
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wdouble-promotion -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align
    -Wnull-dereference -Wunused)
if(VELN_WERROR)
    list(APPEND VELN_WARNING_FLAGS -Werror)
endif()

function(veln_strict_warnings target)
    target_compile_options(${target} PRIVATE ${VELN_WARNING_FLAGS})
endfunction()

# The engine's float and double widths are exact: no contraction into fused multiply-adds,
# no fast-math, no host-specific instruction set.
set(VELN_EXACT_FP_FLAGS -ffp-contract=off -fno-fast-math)
