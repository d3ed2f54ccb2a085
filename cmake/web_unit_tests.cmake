# The unit tests of the code the browser program is made of, built with
# Emscripten and run under node (the preset's CMAKE_CROSSCOMPILING_EMULATOR):
# the number format and reader on Emscripten's C library, the extended
# arithmetic and the sizing to the last bit, the screens, dialogs, keyboard
# decoder and line editor. Left out are the tests of the terminal and pipe
# ends, which need pseudo-terminals, sockets, iconv charsets or terminfo
# that a page has no use for, and the check of the C-library conversions
# against the standard library's, which here are the same code.

include(${PROJECT_SOURCE_DIR}/cmake/googletest_from_source.cmake)

set(tests_dir ${PROJECT_SOURCE_DIR}/tests)
add_library(web_test_support STATIC ${tests_dir}/support/fake_terminal.cpp)
target_include_directories(web_test_support PUBLIC ${tests_dir})
target_link_libraries(web_test_support PUBLIC shuntcalc_core GTest::gtest)

set(web_unit_tests
  number_format_test number_reader_test sizing_test faulting_arithmetic_test round3_test extended_type_test params_test
  shown_figures_test program_test edit_test results_test results_text_test prompt_test line_editor_test screen_test cp866_test
  keyboard_test key_decoder_test terminal_keys_test)

include(GoogleTest)
foreach(name IN LISTS web_unit_tests)
  add_executable(${name} ${tests_dir}/${name}.cpp)
  target_link_libraries(${name} PRIVATE web_test_support GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE SHUNTCALC_TEST_DATA="${tests_dir}/data")
  # The tables in tests/data are read from the real file system; the exit
  # status is the test run's.
  target_link_options(${name} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS web)
endforeach()
