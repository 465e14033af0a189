# Project functions: one static library per source folder, tests, fuzz targets and benchmarks.
# The include root is the repository root, so code includes "tovo/math/Point.h".

set(VELISTRA_ROOT ${CMAKE_SOURCE_DIR})

set(VELISTRA_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# GCC's straight-line vectorizer (on from -O2 since GCC 12) pairs two lanes that round a double
# to float and back, and a later fold then drops the pair: the compiler treats (double)(float)x of
# a two-lane vector as x, because it compares the vectors' lane counts where it means their
# element precision. Code that rounds to float on purpose (VectorD::Transform, every Point built
# from doubles) then gets the unrounded double. Loop vectorization widens these conversions
# differently and is not affected.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fno-tree-slp-vectorize)
endif()

set(VELISTRA_SANITIZE_OPTIONS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
if(VELISTRA_SANITIZE)
  add_compile_options(${VELISTRA_SANITIZE_OPTIONS})
  add_link_options(-fsanitize=address,undefined)
endif()

if(VELISTRA_FUZZ)
  # Coverage for libFuzzer in every library the targets link, not only in the targets.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Headers that almost every source includes; each target precompiles them once.
set(VELISTRA_PCH_HEADERS
  <QString> <QStringList> <QByteArray> <QVector> <QList> <QMap> <QHash> <QObject>
  <QDir> <QFile> <QFileInfo> <QDebug>
  <vector> <string> <map> <memory> <algorithm> <cstdint> <cstring> <cmath>)

# velistra_add_library(NAME SOURCES ... [DEPENDS ...])
# Builds the static library of one source folder. DEPENDS lists the libraries (ours and
# Qt's) that the folder may use; the build keeps the layers apart through these lists.
function(velistra_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${VELISTRA_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  target_compile_options(${name} PRIVATE ${VELISTRA_WARNINGS})
  target_precompile_headers(${name} PRIVATE ${VELISTRA_PCH_HEADERS})
endfunction()

# velistra_add_test(NAME SOURCES ... LIBS ... [GUI] [LABELS ...])
# One GoogleTest executable per test folder (more sources join it with target_sources).
# With VELISTRA_CTEST_PER_CASE every test case becomes one CTest entry; otherwise the executable's
# cases are split into shards of about forty, one process each, which spares the start-up of a
# sanitized executable for every case (the test script's whole runs).
# Tests run on the offscreen platform unless labelled "gl" (those need a real X display).
# Give at most one label: CTest discovery does not keep lists.
function(velistra_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE velistra_test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE velistra_test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_compile_options(${name} PRIVATE ${VELISTRA_WARNINGS})
  if(VELISTRA_SANITIZE)
    # The code under test is the libraries', built with both sanitizers at the build's
    # optimisation. The test sources themselves (large functions of assertions, the costliest
    # code of the build to optimise and instrument) get -O1 and AddressSanitizer only.
    target_compile_options(${name} PRIVATE -O1 -fno-sanitize=undefined)
  endif()
  # All test targets share the first one's precompiled header: built once per target it cost
  # more than most test targets' own sources.
  get_property(pch_owner GLOBAL PROPERTY VELISTRA_TEST_PCH_OWNER)
  if(pch_owner)
    target_precompile_headers(${name} REUSE_FROM ${pch_owner})
  else()
    target_precompile_headers(${name} PRIVATE ${VELISTRA_PCH_HEADERS} <gtest/gtest.h>)
    set_property(GLOBAL PROPERTY VELISTRA_TEST_PCH_OWNER ${name})
  endif()
  target_compile_definitions(${name} PRIVATE
    VELISTRA_SOURCE_DIR="${VELISTRA_ROOT}" VELISTRA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # The test mains pick the Qt platform (offscreen unless VELISTRA_TEST_DISPLAY is set) and
  # the sanitizer options themselves.
  set(timeout 600)
  set(properties)
  set(display FALSE)
  if(ARG_LABELS)
    list(APPEND properties LABELS ${ARG_LABELS})
  endif()
  if("large" IN_LIST ARG_LABELS)
    # Tests of files of several GiB take the disk and memory for themselves, and their time.
    set(timeout 3600)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  if("gl" IN_LIST ARG_LABELS)
    # One X server serves every GL test; under load it drops connections opened in bursts, so
    # GL tests take turns while the others run alongside.
    set(display TRUE)
    list(APPEND properties RESOURCE_LOCK velistra_x_display)
  endif()
  # Sources with file-scope using-directives compile alone in unity builds: in a batch their
  # directives would reach the files after them.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL velistra_unbatch_using_directives ${name})")
  if(VELISTRA_CTEST_PER_CASE)
    if(display)
      list(APPEND properties ENVIRONMENT VELISTRA_TEST_DISPLAY=1)
    endif()
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ${properties} TIMEOUT ${timeout})
  else()
    # The shards are added once the folder has given the executable all its sources.
    set_target_properties(${name} PROPERTIES
      VELISTRA_TEST_PROPERTIES "${properties}" VELISTRA_TEST_DISPLAY ${display}
      VELISTRA_TEST_TIMEOUT ${timeout})
    cmake_language(EVAL CODE "cmake_language(DEFER CALL velistra_add_test_shards ${name})")
  endif()
endfunction()

# The full paths of a test executable's C++ sources, in out.
function(velistra_test_sources name out)
  get_target_property(sources ${name} SOURCES)
  get_target_property(folder ${name} SOURCE_DIR)
  set(paths)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$")
      if(NOT IS_ABSOLUTE "${source}")
        set(source "${folder}/${source}")
      endif()
      list(APPEND paths "${source}")
    endif()
  endforeach()
  set(${out} ${paths} PARENT_SCOPE)
endfunction()

function(velistra_unbatch_using_directives name)
  velistra_test_sources(${name} sources)
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" directives REGEX "^using namespace ")
    if(directives)
      set_source_files_properties("${source}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# Adds the CTest shards of one test executable: about forty cases each, counted from the
# TEST, TEST_F and TEST_P lines of its sources.
function(velistra_add_test_shards name)
  velistra_test_sources(${name} sources)
  set(cases 0)
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^TEST(_F|_P)?\\(")
    list(LENGTH lines count)
    math(EXPR cases "${cases} + ${count}")
  endforeach()
  math(EXPR shards "(${cases} + 39) / 40")
  if(shards LESS 1)
    set(shards 1)
  endif()
  get_target_property(properties ${name} VELISTRA_TEST_PROPERTIES)
  get_target_property(display ${name} VELISTRA_TEST_DISPLAY)
  get_target_property(timeout ${name} VELISTRA_TEST_TIMEOUT)
  # A shard runs forty cases one after another: three times a case's own limit, and never
  # less than an hour for the large files.
  math(EXPR timeout "${timeout} * 3")
  if(timeout GREATER 3600)
    set(timeout 3600)
  endif()
  # A shard's cases run in an order shuffled by the build's seed: each must pass whatever ran
  # before it in the same process. Which cases form a shard does not depend on the seed.
  set(order)
  if(VELISTRA_TEST_SEED)
    set(order --gtest_shuffle --gtest_random_seed=${VELISTRA_TEST_SEED})
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    set(test ${name}/${index})
    set(environment GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${index})
    if(display)
      list(APPEND environment VELISTRA_TEST_DISPLAY=1)
    endif()
    add_test(NAME ${test} COMMAND ${name} ${order})
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${environment}"
      TIMEOUT ${timeout} ${properties})
  endforeach()
endfunction()

# velistra_add_peer_test(NAME SOURCES ... LIBS ... [GUI] [LABELS ...])
# A test that checks our answers against a peer library's (CGAL's). The peer's templates are
# the slowest code of the whole build under the sanitizers and are not ours to check, so this
# target's own sources are compiled at -O2 without them; the project libraries it links keep
# the build's sanitizers, so the code under test is still checked.
function(velistra_add_peer_test name)
  velistra_add_test(${name} ${ARGN})
  get_target_property(options ${name} COMPILE_OPTIONS)
  list(REMOVE_ITEM options ${VELISTRA_SANITIZE_OPTIONS})
  # Other flags than the shared precompiled header's, and one source: no precompiled header.
  set_target_properties(${name} PROPERTIES COMPILE_OPTIONS "${options}" DISABLE_PRECOMPILE_HEADERS ON)
  # At -O2 GCC reports maybe-uninitialized values inside CGAL's own headers.
  target_compile_options(${name} PRIVATE -O2 -Wno-maybe-uninitialized)
endfunction()

# velistra_add_fuzzer(NAME SOURCES ... LIBS ...)
# A fuzz target defines LLVMFuzzerTestOneInput. With VELISTRA_FUZZ it links libFuzzer for long
# runs by hand; otherwise it links a driver that replays the saved corpus in fuzz/corpus/NAME,
# which CTest runs on every build.
function(velistra_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_compile_options(${name} PRIVATE ${VELISTRA_WARNINGS})
  if(VELISTRA_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(${name} PRIVATE velistra_fuzz_replay)
    if(VELISTRA_TESTS)
      # Each replay gets a temporary folder of its own, which it must leave empty.
      add_test(NAME fuzz_replay.${name}
        COMMAND ${CMAKE_COMMAND} -DTARGET=$<TARGET_FILE:${name}> -DCORPUS=${VELISTRA_ROOT}/fuzz/corpus/${name}
                -DTEMP=${CMAKE_CURRENT_BINARY_DIR}/${name}.tmp -P ${VELISTRA_ROOT}/fuzz/ReplayLeavesNoFiles.cmake)
      set_tests_properties(fuzz_replay.${name} PROPERTIES LABELS "fuzz"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;LSAN_OPTIONS=suppressions=${VELISTRA_ROOT}/tests/support/lsan.supp")
    endif()
  endif()
endfunction()

# velistra_add_benchmark(NAME SOURCES ... LIBS ...)
function(velistra_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  target_compile_options(${name} PRIVATE ${VELISTRA_WARNINGS})
endfunction()
