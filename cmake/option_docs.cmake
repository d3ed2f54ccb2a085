# --help's text, the manual page and the bash completion are made from the
# option table (src/cli/option_table.cpp) by a small tool built from the
# same source, each from a template that holds everything but the options:
# src/cli/usage_text.in, doc/shuntcalc.1.in and completions/shuntcalc.in.
# The installed manual page and completion are the ones made here.
# Included from src/CMakeLists.txt for the native program (the web page has
# no command line); adds --help's source to cli_sources.

set(option_docs_sources
  ${CMAKE_CURRENT_SOURCE_DIR}/cli/option_docs.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/cli/option_docs_main.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/cli/option_table.cpp)
set(option_docs_headers
  ${CMAKE_CURRENT_SOURCE_DIR}/cli/option_docs.h
  ${CMAKE_CURRENT_SOURCE_DIR}/cli/option_table.h
  ${CMAKE_CURRENT_SOURCE_DIR}/cli/reading/inputs.h)

if(CMAKE_CROSSCOMPILING)
  # The tool runs while the program is built, on the build machine: it is
  # compiled with that machine's own compiler (build-essential's, which a
  # Debian cross build has too), not the target's.
  find_program(SHUNTCALC_BUILD_MACHINE_CXX NAMES c++ g++ REQUIRED)
  set(option_docs_tool ${CMAKE_CURRENT_BINARY_DIR}/build_machine/shuntcalc_option_docs)
  add_custom_command(OUTPUT ${option_docs_tool}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/build_machine
    COMMAND ${SHUNTCALC_BUILD_MACHINE_CXX} -std=c++20 -O1 -I${CMAKE_CURRENT_SOURCE_DIR}
      ${option_docs_sources} -o ${option_docs_tool}
    DEPENDS ${option_docs_sources} ${option_docs_headers}
    COMMENT "Building the option documents' tool for the build machine")
  # One target builds the tool: the documents of two targets need it, and
  # Makefiles would otherwise build it in each of them at once, the one
  # writing the file while the other runs it. The documents depend on the
  # tool's sources for their rebuilds and on this target for the order.
  add_custom_target(shuntcalc_option_docs_tool DEPENDS ${option_docs_tool})
  set(option_docs_tool_dependency shuntcalc_option_docs_tool ${option_docs_sources} ${option_docs_headers})
else()
  add_executable(shuntcalc_option_docs ${option_docs_sources})
  target_include_directories(shuntcalc_option_docs PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  set(option_docs_tool $<TARGET_FILE:shuntcalc_option_docs>)
  set(option_docs_tool_dependency shuntcalc_option_docs)
endif()

# option_document(<help|manual|completion> <template> <output>)
function(option_document kind template output)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${option_docs_tool} ${kind} ${template} ${output}
    DEPENDS ${option_docs_tool_dependency} ${template}
    COMMENT "Writing ${output} from the option table")
endfunction()

# --help's bug address comes in at configure time, its options at build time.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cli/usage_text.in ${CMAKE_CURRENT_BINARY_DIR}/cli/usage_text.template @ONLY)
set(usage_text_source ${CMAKE_CURRENT_BINARY_DIR}/cli/usage_text.cpp)
option_document(help ${CMAKE_CURRENT_BINARY_DIR}/cli/usage_text.template ${usage_text_source})
list(APPEND cli_sources ${usage_text_source})

# The manual page's version and date come from CHANGELOG.md and its bug
# address from cmake/bug_reports.cmake (configure time), its option entries
# from the table (build time).
configure_file(${PROJECT_SOURCE_DIR}/doc/shuntcalc.1.in ${CMAKE_BINARY_DIR}/doc/shuntcalc.1.template @ONLY)
option_document(manual ${CMAKE_BINARY_DIR}/doc/shuntcalc.1.template ${CMAKE_BINARY_DIR}/doc/shuntcalc.1)
# Compressed with gzip -9n (no name or time stamp, so the bytes depend only
# on the text), as dh_compress does.
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/shuntcalc.1.gz
  COMMAND ${GZIP} -9nc ${CMAKE_BINARY_DIR}/doc/shuntcalc.1 > ${CMAKE_BINARY_DIR}/doc/shuntcalc.1.gz
  DEPENDS ${CMAKE_BINARY_DIR}/doc/shuntcalc.1
  COMMENT "Compressing ${CMAKE_BINARY_DIR}/doc/shuntcalc.1.gz")

option_document(completion ${PROJECT_SOURCE_DIR}/completions/shuntcalc.in ${CMAKE_BINARY_DIR}/completions/shuntcalc)

add_custom_target(option_docs ALL
  DEPENDS ${CMAKE_BINARY_DIR}/doc/shuntcalc.1 ${CMAKE_BINARY_DIR}/doc/shuntcalc.1.gz
    ${CMAKE_BINARY_DIR}/completions/shuntcalc)
