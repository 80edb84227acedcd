# One GoogleTest executable from the given sources, run with a QApplication
# on Qt's offscreen platform, its tests discovered by ctest under `label`.
function(slidora_qt_test_suite name label)
  cmake_parse_arguments(SUITE "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${SUITE_SOURCES})
  target_link_libraries(${name} PRIVATE ${SUITE_LIBRARIES} slidora_qt_gtest_main GTest::gtest Qt6::Test)
  target_compile_definitions(${name} PRIVATE
    SLIDORA_GENERATED_DIR="${SLIDORA_GENERATED_DIR}"
    SLIDORA_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  slidora_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${label})
endfunction()
