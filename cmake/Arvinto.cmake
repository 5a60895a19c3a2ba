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

# The test programs' own code (every user of the tests' precompiled header,
# and its maker) is compiled at -O1 in a RelWithDebInfo build, the code under
# test staying at -O2: it compiles a fifth faster, and a test's time goes to
# the code it tests. Nor does it take the fuzz build's coverage, which guides
# the fuzzer through the code under test: another fifth.
set(ARVINTO_TEST_CODE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-O1>)
if(ARVINTO_FUZZ)
  list(APPEND ARVINTO_TEST_CODE_OPTIONS -fno-sanitize=fuzzer-no-link)
endif()

# Lets <target> reuse the precompiled header of kind lib or tests.
function(arvinto_use_pch target kind)
  if(kind STREQUAL "tests")
    target_compile_options(${target} PRIVATE ${ARVINTO_TEST_CODE_OPTIONS})
  endif()
  if(NOT ARVINTO_PCH)
    return()
  endif()
  if(kind STREQUAL "tests")
    target_precompile_headers(${target} REUSE_FROM arvinto_pch_tests)
  else()
    target_precompile_headers(${target} REUSE_FROM arvinto_pch)
  endif()
endfunction()

# Unity batches (ARVINTO_UNITY): a folder that says UNITY compiles its files
# ARVINTO_UNITY_BATCH at a time, each batch as one file that includes them, so
# that the headers and the code they instantiate are compiled once a batch.
# Files of one batch share their file-local names (anonymous namespaces,
# static functions, macros): two files that each define the same one cannot
# share a batch, and the folder keeps one of them out, named in NO_UNITY. A
# file with a using-directive of its own (a line that starts "using
# namespace") is kept out without being named: the directive would reach the
# files after it. A file with its own compile options or definitions is
# compiled on its own by CMake.
set(ARVINTO_UNITY_BATCH 16 CACHE STRING "Files compiled together in a unity batch")
function(arvinto_unity target)
  cmake_parse_arguments(ARG "" "" "NO_UNITY" ${ARGN})
  if(NOT ARVINTO_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ARVINTO_UNITY_BATCH})
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$")
      file(STRINGS "${source}" directives REGEX "^using namespace ")
      if(directives)
        set_source_files_properties("${source}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endif()
  endforeach()
  # g++ takes a file included into a batch for a header, and a header's class
  # that uses a file-local type for a fault: in a batch it is none.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  foreach(file IN LISTS ARG_NO_UNITY)
    set_source_files_properties("${CMAKE_CURRENT_SOURCE_DIR}/${file}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# One static library per folder of src/: every .cpp of the folder and its
# sub-folders (but those named in EXCLUDE), linked to the layers it names;
# UNITY and NO_UNITY as above.
function(arvinto_library name)
  cmake_parse_arguments(ARG "UNITY" "" "DEPS;QT;EXCLUDE;NO_UNITY" ${ARGN})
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
  if(ARG_UNITY)
    arvinto_unity(${name} NO_UNITY ${ARG_NO_UNITY})
  endif()
endfunction()

# The program and everything it keeps beside itself live in bin/, a folder
# that holds nothing else of the build.
set(ARVINTO_BIN_DIR "${CMAKE_BINARY_DIR}/bin")

# Tests of one folder: tests/<folder>/*.cpp into one executable, each test
# registered with CTest; windows run headless. UNITY and NO_UNITY as above.
function(arvinto_tests folder)
  cmake_parse_arguments(ARG "UNITY" "" "DEPS;EXCLUDE;NO_UNITY" ${ARGN})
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
  if(ARG_UNITY)
    arvinto_unity(${exe} NO_UNITY ${ARG_NO_UNITY})
  endif()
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
