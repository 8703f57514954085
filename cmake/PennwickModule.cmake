# One library per module. Sources are the module's own .cpp files; tests live in
# its tests/ folder and become one GoogleTest executable per module.
#
#   pennwick_module(<target> [VIEW] [AUTOMOC] DEPENDS <libs...> [TEST_DEPENDS <libs...>])
#
# DEPENDS names every library whose headers the module includes; a module may include
# the headers of what it declares and of what those declare in turn. TEST_DEPENDS adds
# libraries only its tests use. A module is a view when it says VIEW or when it declares
# Qt6::Widgets or another view; only views may include Qt Widgets headers. AUTOMOC runs
# moc over the module's headers (QObject classes); each such header's source ends with
# `#include "moc_<name>.cpp"`, so the moc code compiles in the source's batch, where the
# header is already parsed, instead of in a file of its own. The `layering` test checks every
# module's includes against these declarations and the folder rules (see README).

function(pennwick_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(PENNWICK_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(PENNWICK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # Optimising with the sanitizers' checks inlined makes GCC see uninitialised values
  # where there are none (moved-from QStrings in optionals); the ci build keeps the check.
  add_compile_options(-Wno-maybe-uninitialized)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz targets' code under test is instrumented for coverage and checked by the
# sanitizers. Every module is compiled so, not only those the targets link: a module
# reuses a precompiled header only when it was built with the same flags.
if(PENNWICK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzz targets need clang (libFuzzer)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  # Clang 14 cannot emit the function type check into a coroutine's split parts while
  # coverage is instrumented ("Cannot represent a difference across sections").
  add_compile_options(-fno-sanitize=function)
  add_link_options(-fsanitize=address,undefined)
endif()

# A module's own code builds Qt texts on purpose (QStringLiteral, u"..."_s), never from a
# char* by accident. Tests keep their tables of plain literals.
function(pennwick_qt_hygiene target)
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
endfunction()

# A module the program loads while it runs: `tests`, when built, load it as built (its
# path in `define`_FILE) and check that the program finds it (PENNWICK_PROGRAM_DIR).
function(pennwick_tests_load_module tests module define)
  if(TARGET ${tests})
    add_dependencies(${tests} ${module})
    target_compile_definitions(${tests} PRIVATE ${define}_FILE="$<TARGET_FILE:${module}>"
                                                PENNWICK_PROGRAM_DIR="${PROJECT_BINARY_DIR}/app/shell")
  endif()
endfunction()

# Tests drive the modules' optimised code; their own code, mostly tables and checks,
# compiles in some 60 % of the time unoptimised, and the tests run as fast.
function(pennwick_test_code target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# A compiler cache, when the machine has one and the caller did not choose otherwise.
if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(PENNWICK_CCACHE ccache)
  if(PENNWICK_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${PENNWICK_CCACHE} CACHE STRING "Launches the C++ compiler" FORCE)
  endif()
endif()

# LLVM's linker links the test executables several times faster than the default one.
if(NOT CMAKE_CXX_FLAGS MATCHES "-fuse-ld=")
  find_program(PENNWICK_LLD ld.lld)
  if(PENNWICK_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Moc reads only a module's own headers, which no build step generates, so it need not
# wait until the modules the module uses are built; their sources then compile side by side.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

option(PENNWICK_PRECOMPILED_HEADERS "Precompile the standard, Qt and GoogleTest headers" ON)
# Compiling a module's sources a few at a time, as one file, parses the shared headers
# once per batch instead of once per file. Names in anonymous namespaces must therefore
# be unique within a module.
option(PENNWICK_UNITY_BUILD "Compile each module's sources in batches" ON)
set(PENNWICK_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per batch of a unity build")
# A batch is rebuilt whenever any of its sources is. The `dev` preset therefore batches the
# sources that include the project's path vocabulary (a third of them name it, and half
# reach it) apart from those that do not: a touch of it then rebuilds their batches alone,
# not every batch that holds one of them. A build from scratch makes some more batches, so
# the other presets keep the plain ones. The batches are sorted at configure time; an
# include added later costs rebuild time until the next configure, never correctness.
set(PENNWICK_UNITY_APART "" CACHE STRING
    "Headers whose includers a unity build batches apart from the other sources of their module")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_pennwick_apart_sources "")
if(PENNWICK_UNITY_BUILD AND PENNWICK_UNITY_APART)
  set(_pennwick_apart_arguments "")
  foreach(header ${PENNWICK_UNITY_APART})
    list(APPEND _pennwick_apart_arguments --header ${header})
  endforeach()
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/unity_groups.py --root ${PROJECT_SOURCE_DIR}
            ${_pennwick_apart_arguments}
    OUTPUT_VARIABLE _pennwick_apart_sources COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${CMAKE_CURRENT_LIST_DIR}/unity_groups.py ${CMAKE_CURRENT_LIST_DIR}/include_graph.py)
  string(REPLACE "\n" ";" _pennwick_apart_sources "${_pennwick_apart_sources}")
endif()

function(_pennwick_unity target)
  if(PENNWICK_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${PENNWICK_UNITY_BATCH_SIZE})
    if(_pennwick_apart_sources)
      # In this mode a source without a group compiles on its own.
      set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
    endif()
    set(apart 0)
    set(rest 0)
    get_target_property(sources ${target} SOURCES)
    foreach(source ${sources})
      if(source MATCHES "\\.cpp$")
        # GCC 12 takes the frame of a coroutine that awaits a lambda, in a file it sees as
        # included, for a header type without linkage (-Wsubobject-linkage): such sources
        # compile on their own.
        file(STRINGS ${source} awaits REGEX "co_await" LIMIT_COUNT 1)
        if(awaits)
          set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        elseif(_pennwick_apart_sources)
          if(source IN_LIST _pennwick_apart_sources)
            set(kind apart)
          else()
            set(kind rest)
          endif()
          math(EXPR batch "${${kind}} / ${PENNWICK_UNITY_BATCH_SIZE}")
          math(EXPR ${kind} "${${kind}} + 1")
          set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${kind}_${batch})
        endif()
      endif()
    endforeach()
  endif()
endfunction()

# The modules and what they declare, for the layering test; rewritten at each configure.
set(PENNWICK_MODULES_FILE ${CMAKE_BINARY_DIR}/pennwick-modules.txt)
file(WRITE ${PENNWICK_MODULES_FILE} "")

# Precompiled headers are built once per kind of target and reused by the others of
# that kind; a module or test executable may only reuse a header built with its flags,
# so the headers live on small targets of their own.
set(_pennwick_pch_dir ${CMAKE_CURRENT_LIST_DIR}/pch)

# Test executables are position independent in another way than libraries, so they
# reuse a header built by an executable.
function(_pennwick_pch_host name kind header)
  if(NOT TARGET ${name})
    if(kind STREQUAL "executable")
      add_executable(${name} ${_pennwick_pch_dir}/Empty.cpp)
      pennwick_test_code(${name})
    else()
      add_library(${name} STATIC ${_pennwick_pch_dir}/Empty.cpp)
      pennwick_qt_hygiene(${name})
    endif()
    target_link_libraries(${name} PRIVATE ${ARGN})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    target_precompile_headers(${name} PRIVATE ${_pennwick_pch_dir}/${header})
    pennwick_warnings(${name})
  endif()
endfunction()

function(_pennwick_use_pch target kind)
  if(NOT PENNWICK_PRECOMPILED_HEADERS)
    return()
  endif()
  if(kind STREQUAL "tests")
    _pennwick_pch_host(pennwick_pch_tests executable TestsPch.h Qt6::Core GTest::gtest GTest::gmock GTest::gtest_main)
    target_precompile_headers(${target} REUSE_FROM pennwick_pch_tests)
  elseif(kind STREQUAL "view-tests")
    _pennwick_pch_host(pennwick_pch_view_tests executable ViewTestsPch.h Qt6::Widgets GTest::gtest GTest::gmock GTest::gtest_main)
    target_precompile_headers(${target} REUSE_FROM pennwick_pch_view_tests)
  elseif(kind STREQUAL "view")
    _pennwick_pch_host(pennwick_pch_view library ViewPch.h Qt6::Widgets)
    target_precompile_headers(${target} REUSE_FROM pennwick_pch_view)
  else()
    _pennwick_pch_host(pennwick_pch_core library CorePch.h Qt6::Core)
    target_precompile_headers(${target} REUSE_FROM pennwick_pch_core)
  endif()
endfunction()

function(pennwick_module target)
  cmake_parse_arguments(ARG "VIEW;AUTOMOC" "" "DEPENDS;TEST_DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # Views include Qt Widgets, so they share a header that holds it too.
  set(pch_kind module)
  if(ARG_VIEW OR "Qt6::Widgets" IN_LIST ARG_DEPENDS)
    set(pch_kind view)
  endif()
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
    pennwick_warnings(${target})
    pennwick_qt_hygiene(${target})
    _pennwick_unity(${target})
    _pennwick_use_pch(${target} ${pch_kind})
  else()
    add_library(${target} INTERFACE ${headers})
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
  endif()
  if(ARG_AUTOMOC)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()

  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(kind model)
  if(ARG_VIEW)
    set(kind view)
  endif()
  string(JOIN "," depends ${ARG_DEPENDS})
  string(JOIN "," test_depends ${ARG_TEST_DEPENDS})
  file(APPEND ${PENNWICK_MODULES_FILE} "${target}|${folder}|${kind}|${depends}|${test_depends}\n")

  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(test_sources)
    add_executable(${target}_tests ${test_sources})
    target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_TEST_DEPENDS} pennwick_testing GTest::gtest GTest::gmock GTest::gtest_main)
    pennwick_warnings(${target}_tests)
    pennwick_test_code(${target}_tests)
    # Tests need moc only for QObject classes of their own; an empty moc file would
    # still be compiled with the precompiled header.
    file(GLOB test_headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
    set(test_objects OFF)
    foreach(source ${test_sources} ${test_headers})
      file(STRINGS ${source} objects REGEX "Q_OBJECT|Q_GADGET" LIMIT_COUNT 1)
      if(objects)
        set(test_objects ON)
      endif()
    endforeach()
    set_target_properties(${target}_tests PROPERTIES AUTOMOC ${test_objects})
    _pennwick_unity(${target}_tests)
    if(pch_kind STREQUAL "view")
      _pennwick_use_pch(${target}_tests view-tests)
    else()
      _pennwick_use_pch(${target}_tests tests)
    endif()
    # One process per module: starting a process per case costs more than most cases,
    # and GoogleTest names each failing case in its own output.
    add_test(NAME ${target} COMMAND ${target}_tests --gtest_brief=1)
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
  endif()
endfunction()

# A suite that runs for some seconds; `seconds` is about its time under the sanitizers.
# CTest starts the longest first, so a run does not end on one long suite running alone.
function(pennwick_slow_test test seconds)
  set_tests_properties(${test} PROPERTIES COST ${seconds})
endfunction()

# Once every module is declared: the test that holds their includes to the declarations.
function(_pennwick_add_layering_test)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(qt_include "")
  get_target_property(core_include Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  foreach(dir ${core_include})
    if(dir MATCHES "/QtCore$")
      get_filename_component(qt_include ${dir} DIRECTORY)
    endif()
  endforeach()
  add_test(NAME layering
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/check_layering.py
            --root ${PROJECT_SOURCE_DIR} --modules ${PENNWICK_MODULES_FILE} --qt-include "${qt_include}")
  set_tests_properties(layering PROPERTIES TIMEOUT 60)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _pennwick_add_layering_test)
