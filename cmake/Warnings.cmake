# The strict warning set every target of the project is built with.
set(FDPRESERVE_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)
if(FDPRESERVE_WARNINGS_AS_ERRORS)
  list(APPEND FDPRESERVE_WARNING_FLAGS -Werror)
endif()

function(fdpreserve_strict_warnings target)
  target_compile_options(${target} PRIVATE ${FDPRESERVE_WARNING_FLAGS})
endfunction()
