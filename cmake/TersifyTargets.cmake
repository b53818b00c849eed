# One way to declare a library of the program: its sources listed, our warnings on, the
# repository root as the include root.
function(tersify_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TERSIFY_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()
