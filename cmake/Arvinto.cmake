# Helpers shared by every folder's CMakeLists.

# Precompiled headers (ARVINTO_PCH): the standard and Qt headers that nearly
# every file includes, parsed once per build instead of once per file. Two
# targets make them, arvinto_pch (Qt Core and Gui) and arvinto_pch_tests (with
# Qt Widgets and GoogleTest, for the test programs), and every library, suite,
# benchmark and fuzz target reuses one of the two. A reused header must have
# been made with no macro its user lacks, so each maker links only what all
# its users link. A file that cannot take them (one that names a variable
# after a Qt keyword macro, such as slots) sets SKIP_PRECOMPILE_HEADERS.
set(ARVINTO_PCH_HEADERS
  <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <map> <memory> <mutex> <stdexcept> <string>
  <utility> <vector>
  <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QImage> <QPainter> <QString> <QStringList>)
set(ARVINTO_PCH_TEST_HEADERS ${ARVINTO_PCH_HEADERS}
  <QApplication> <QElapsedTimer> <QTemporaryDir> <QTimer> <QWidget> <gtest/gtest.h>)

# Makes the precompiled header <name> from <headers>, linked to <libs>.
function(arvinto_pch_maker name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
  set(source "${CMAKE_BINARY_DIR}/${name}.cpp")
  if(NOT EXISTS "${source}")
    file(WRITE "${source}" "// Makes the precompiled header that the other targets reuse.\n")
  endif()
  add_library(${name} OBJECT "${source}")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# Lets <target> reuse the precompiled header of kind lib or tests.
function(arvinto_use_pch target kind)
  if(NOT ARVINTO_PCH)
    return()
  endif()
  if(kind STREQUAL "tests")
    target_precompile_headers(${target} REUSE_FROM arvinto_pch_tests)
  else()
    target_precompile_headers(${target} REUSE_FROM arvinto_pch)
  endif()
endfunction()

# One static library per folder of src/: every .cpp of the folder and its
# sub-folders (but those named in EXCLUDE), linked to the layers it names.
function(arvinto_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;QT;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
  endforeach()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Qt6::Core)
  foreach(q IN LISTS ARG_QT)
    target_link_libraries(${name} PRIVATE Qt6::${q})
  endforeach()
  arvinto_use_pch(${name} lib)
endfunction()

# The program and everything it keeps beside itself live in bin/, a folder
# that holds nothing else of the build.
set(ARVINTO_BIN_DIR "${CMAKE_BINARY_DIR}/bin")

# Tests of one folder: tests/<folder>/*.cpp into one executable, each test
# registered with CTest; windows run headless.
function(arvinto_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
  endforeach()
  if(NOT sources)
    return()
  endif()
  set(exe test_${folder})
  add_executable(${exe} ${sources})
  target_link_libraries(${exe} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock)
  arvinto_use_pch(${exe} tests)
  target_compile_definitions(${exe} PRIVATE
    TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    TEST_BUILD_DIR="${CMAKE_BINARY_DIR}")
  set(env "QT_QPA_PLATFORM=offscreen;SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots")
  if(ARVINTO_ASAN OR ARVINTO_FUZZ)
    list(APPEND env ${ARVINTO_SANITIZER_ENV})
  endif()
  gtest_discover_tests(${exe}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${env}"
               TIMEOUT 120)
endfunction()

# The sanitizers' settings for the test runs of a sanitizer build: every
# report ends the program; leaks are checked at its end, past the caches of
# outside libraries that tests/fuzz/lsan.supp names. A request for more
# memory than there is returns null, as the C library's malloc does, so that
# the refusal of a size that cannot be made (a bitmap of 10^12 pixels) runs
# as it does in the program.
set(ARVINTO_SANITIZER_ENV
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=1"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/fuzz/lsan.supp:print_suppressions=0")

# A libFuzzer target of a reader: built only in a clang build with
# ARVINTO_FUZZ, linked to the layers it names and to the entry points the
# targets share (tests/fuzz/FuzzStart.cpp, compiled once for all of them);
# tests/fuzz/FuzzSupport.h holds what the targets share.
function(arvinto_fuzz_target name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT TARGET arvinto_fuzz_start)
    add_library(arvinto_fuzz_start OBJECT "${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzStart.cpp")
    target_include_directories(arvinto_fuzz_start PUBLIC "${CMAKE_SOURCE_DIR}/tests/fuzz")
    target_link_libraries(arvinto_fuzz_start PUBLIC platform Qt6::Widgets)
    arvinto_use_pch(arvinto_fuzz_start lib)
  endif()
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} arvinto_fuzz_start Qt6::Widgets)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  arvinto_use_pch(${name} lib)
endfunction()
