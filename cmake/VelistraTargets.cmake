# Project functions: one static library per source folder, tests, fuzz targets and benchmarks,
# and the check that every source compiles outside a batch.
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

# Compiling a CGAL check takes about 2.3 GB of memory, and a build starts as many jobs as the
# machine has cores: on a machine with less than 3 GB per core those compiles alone could take all
# of its memory. They share a Ninja job pool of one job per 3 GB of the machine's memory.
cmake_host_system_information(RESULT velistra_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR velistra_heavy_jobs "${velistra_memory_mb} / 3072")
if(velistra_heavy_jobs LESS 1)
  set(velistra_heavy_jobs 1)
endif()
set(VELISTRA_HEAVY_COMPILE_JOBS ${velistra_heavy_jobs} CACHE STRING
    "Compiles of the sources that need gigabytes (the CGAL checks) run at once; default one per 3 GB of memory")
set_property(GLOBAL APPEND PROPERTY JOB_POOLS velistra_heavy_compile=${VELISTRA_HEAVY_COMPILE_JOBS})

set(VELISTRA_SANITIZE_OPTIONS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
if(VELISTRA_SANITIZE)
  add_compile_options(${VELISTRA_SANITIZE_OPTIONS})
  add_link_options(-fsanitize=address,undefined)
endif()

if(VELISTRA_FUZZ)
  # Coverage for libFuzzer in every library the targets link, not only in the targets.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The program's own libraries are static, or shared in builds whose many executables would each
# carry a copy of them (the sanitized test build: a hundred-odd test programs of ~180 MB each).
# Nothing relies on a symbol being interposed, so calls within a shared library stay direct.
if(VELISTRA_SHARED_LIBRARIES)
  set(VELISTRA_LIBRARY_TYPE SHARED)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fno-semantic-interposition)
  endif()
else()
  set(VELISTRA_LIBRARY_TYPE STATIC)
endif()

# Headers that almost every source includes; each target precompiles them once.
set(VELISTRA_PCH_HEADERS
  <QString> <QStringList> <QByteArray> <QVector> <QList> <QMap> <QHash> <QObject>
  <QDir> <QFile> <QFileInfo> <QDebug>
  <vector> <string> <map> <memory> <algorithm> <cstdint> <cstring> <cmath>)

# velistra_add_library(NAME SOURCES ... [DEPENDS ...])
# Builds the library of one source folder. DEPENDS lists the libraries (ours and
# Qt's) that the folder may use; the build keeps the layers apart through these lists.
function(velistra_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} ${VELISTRA_LIBRARY_TYPE} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${VELISTRA_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  target_compile_options(${name} PRIVATE ${VELISTRA_WARNINGS})
  target_precompile_headers(${name} PRIVATE ${VELISTRA_PCH_HEADERS})
endfunction()

# velistra_add_test(NAME SOURCES ... LIBS ... [GUI] [LABELS ...])
# One GoogleTest executable per test folder (more sources join it with target_sources).
# With VELISTRA_CTEST_PER_CASE every test case becomes one CTest entry; otherwise the executable's
# cases are split into shards of about forty (ten for GL tests), one process each, which spares
# the start-up of a sanitized executable for every case (the test script's whole runs).
# Tests run on the offscreen platform unless labelled "gl" (those get an X server of their own).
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
    # code of the build to optimise and instrument) are not optimised and get AddressSanitizer
    # only: optimising them cost a third of the whole build and gained the runs little.
    target_compile_options(${name} PRIVATE -O0 -fno-sanitize=undefined)
  endif()
  # Test sources include their own moc output, so the target's moc compilation unit is empty:
  # without the precompiled header it costs nothing instead of a header load.
  set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp"
    TARGET_DIRECTORY ${name} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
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
    # GL tests need an X display: each runs on an X server of its own (tests/support/
    # own_display.sh), so they run side by side without sharing a pointer or a keyboard focus.
    set(display TRUE)
  endif()
  # Sources with file-scope using-directives compile alone in unity builds: in a batch their
  # directives would reach the files after them.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL velistra_unbatch_using_directives ${name})")
  if(VELISTRA_CTEST_PER_CASE)
    if(display)
      list(APPEND properties ENVIRONMENT VELISTRA_TEST_DISPLAY=1)
      set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${VELISTRA_ROOT}/tests/support/own_display.sh)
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

# The full paths of a target's C++ sources, in out.
function(velistra_cpp_sources name out)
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

# A test source keeps its using-directives inside a namespace of its own, opened just before
# them; a directive that follows no namespace opening is taken to be at file scope.
function(velistra_unbatch_using_directives name)
  velistra_cpp_sources(${name} sources)
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^(namespace [A-Za-z0-9_:]+ {|using namespace .*)$")
    set(scoped FALSE)
    foreach(line IN LISTS lines)
      if(line MATCHES "^namespace ")
        set(scoped TRUE)
      elseif(NOT scoped)
        set_source_files_properties("${source}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        break()
      endif()
    endforeach()
  endforeach()
endfunction()

# Adds the CTest shards of one test executable: about forty cases each (ten for GL), counted
# from the TEST, TEST_F and TEST_P lines of its sources.
function(velistra_add_test_shards name)
  velistra_cpp_sources(${name} sources)
  set(cases 0)
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^TEST(_F|_P)?\\(")
    list(LENGTH lines count)
    math(EXPR cases "${cases} + ${count}")
  endforeach()
  get_target_property(properties ${name} VELISTRA_TEST_PROPERTIES)
  get_target_property(display ${name} VELISTRA_TEST_DISPLAY)
  # GL cases take seconds each and their shards run side by side: ten to a shard, so that no
  # one shard holds the end of the run.
  set(per_shard 40)
  if(display)
    set(per_shard 10)
  endif()
  math(EXPR shards "(${cases} + ${per_shard} - 1) / ${per_shard}")
  if(shards LESS 1)
    set(shards 1)
  endif()
  get_target_property(timeout ${name} VELISTRA_TEST_TIMEOUT)
  # A shard runs its cases one after another: three times a case's own limit, and never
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
    set(command $<TARGET_FILE:${name}>)
    if(display)
      list(PREPEND command ${VELISTRA_ROOT}/tests/support/own_display.sh)
    endif()
    add_test(NAME ${test} COMMAND ${command} ${order})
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
  set_target_properties(${name} PROPERTIES COMPILE_OPTIONS "${options}" DISABLE_PRECOMPILE_HEADERS ON
    JOB_POOL_COMPILE velistra_heavy_compile)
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

# velistra_check_sources_alone(FOLDER ...)
# A batched build compiles each source after up to fifteen others, so a source can lean on their
# includes, file-local helpers and using-directives without anyone noticing until a build without
# batches. This adds a target to the build that compiles every C++ source of the libraries and
# programs under the folders on its own, as a build without batches does: with its target's
# definitions, include folders and precompiled headers, syntax only. The checks use clang (the
# fuzz build's compiler): its front end takes half the time of GCC's and it reads only the parts
# of a precompiled header a source uses, so they cost a few minutes of a whole build. Each source
# leaves its diagnostics file and a dependency file: only sources whose text or headers changed
# are checked again.
function(velistra_check_sources_alone)
  find_program(VELISTRA_CLANG clang++ REQUIRED)
  # Ninja reads the compiler's dependency files as they are (they name their output as the build
  # file does, relative to the build folder); rewriting them first would cost a CMake process per
  # source.
  cmake_policy(PUSH)
  cmake_policy(SET CMP0116 OLD)
  set(targets)
  set(folders ${ARGN})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(found DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(below DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND targets ${found})
    list(APPEND folders ${below})
  endwhile()
  add_custom_target(velistra_sources_alone ALL)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    velistra_cpp_sources(${target} sources)
    set(folder ${CMAKE_BINARY_DIR}/sources_alone/${target})
    # The definitions, include folders (the generated moc files' among them) and options, with
    # those the linked libraries pass on: one argument each here, split when the commands are
    # written. The sanitizers and the build's optimisation do not change what compiles.
    set(definitions "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
    set(definitions "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},$<SEMICOLON>-D>>")
    set(includes "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
    set(includes "$<$<BOOL:${includes}>:-I$<JOIN:${includes},$<SEMICOLON>-I>>")
    set(options "$<FILTER:$<TARGET_PROPERTY:${target},COMPILE_OPTIONS>,EXCLUDE,^-f(no-)?sanitize|^-fno-omit-frame-pointer$>")
    set(compile ${VELISTRA_CLANG} "${definitions}" "${includes}" "${options}"
      ${CMAKE_CXX${CMAKE_CXX_STANDARD}_STANDARD_COMPILE_OPTION} -w)
    set(pch_depends)
    get_target_property(headers ${target} PRECOMPILE_HEADERS)
    if(headers)
      set(content "")
      foreach(header IN LISTS headers)
        if(header MATCHES "^<")
          string(APPEND content "#include ${header}\n")
        else()
          string(APPEND content "#include \"${header}\"\n")
        endif()
      endforeach()
      file(GENERATE OUTPUT ${folder}/precompiled.h CONTENT "${content}")
      file(RELATIVE_PATH pch ${CMAKE_BINARY_DIR} ${folder}/precompiled.pch)
      add_custom_command(OUTPUT ${folder}/precompiled.pch
        COMMAND ${compile} -x c++-header ${folder}/precompiled.h -o ${folder}/precompiled.pch
          -MD -MT ${pch} -MF ${folder}/precompiled.pch.d
        DEPENDS ${folder}/precompiled.h
        DEPFILE ${folder}/precompiled.pch.d
        COMMENT "Precompiling the headers of ${target} for its sources alone"
        COMMAND_EXPAND_LISTS VERBATIM)
      list(APPEND compile -include-pch ${folder}/precompiled.pch)
      set(pch_depends ${folder}/precompiled.pch)
    endif()
    set(results)
    foreach(source IN LISTS sources)
      get_source_file_property(alone ${source} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
      get_source_file_property(generated ${source} TARGET_DIRECTORY ${target} GENERATED)
      if(alone OR generated)
        continue() # compiled on its own by the build itself, or made by it
      endif()
      file(RELATIVE_PATH name ${VELISTRA_ROOT} ${source})
      set(diagnostics ${folder}/${name}.dia)
      file(RELATIVE_PATH output ${CMAKE_BINARY_DIR} ${diagnostics})
      add_custom_command(OUTPUT ${diagnostics}
        COMMAND ${compile} -fsyntax-only --serialize-diagnostics ${diagnostics}
          -MD -MT ${output} -MF ${diagnostics}.d ${source}
        DEPENDS ${source} ${pch_depends}
        DEPFILE ${diagnostics}.d
        COMMENT "Compiling ${name} alone"
        COMMAND_EXPAND_LISTS VERBATIM)
      list(APPEND results ${diagnostics})
    endforeach()
    if(results)
      # After the target itself: its generated headers (the moc files among them) come first.
      add_custom_target(${target}_alone DEPENDS ${results})
      add_dependencies(${target}_alone ${target})
      add_dependencies(velistra_sources_alone ${target}_alone)
    endif()
  endforeach()
  cmake_policy(POP)
endfunction()
