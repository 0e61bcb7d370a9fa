# Project-wide build rules and the helpers every folder uses to declare its targets.
#
#   vldr_add_platform(NAME SOURCES ... [LIBS ...])        a platform service (shared library)
#   vldr_add_library(NAME SOURCES ... [LIBS ...])         a static library of the system's code
#   vldr_add_dll(NAME OUTPUT FILE.DLL EXPORTS list SOURCES ... [LIBS ...])
#                                                         a deliverable or sibling module
#   vldr_add_system_dll(NAME OUTPUT FILE.DLL EXPORTS list SOURCES ... [LIBS ...])
#                                                         a stand-in of a system library
#   vldr_add_tool(NAME SOURCES ... [LIBS ...])            a program a person runs
#   vldr_add_gtest(NAME SOURCES ... [LIBS ...] [LABELS ...])  a GoogleTest executable
#
# Deliverables and sibling modules keep their Windows file names and export exactly the names
# listed in their exports file; everything else is hidden. All binaries land in ${VLDR_BIN_DIR},
# so that the model data and the sibling modules lie beside VLDRPROC.DLL as on Windows.

set(VLDR_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
# The stand-in for the operating system's own folder of libraries (the layer's setting
# SYSTEM_DIR points here in tests and in the main job): system modules such as the SNMP manager
# libraries or the font subsetter land in it, apart from the driver's folder.
set(VLDR_SYSTEM_DIR ${VLDR_BIN_DIR}/system)
# The shared corpus of real XPS documents, found beside the source tree. The tests that read it
# fail, naming the folder, where it is absent.
set(VLDR_CORPUS_DIR "${CMAKE_SOURCE_DIR}/../shared/corpus")

# The private-enterprise number of the printer maker's MIB subtree. It appears in the device
# OIDs the driver asks for and in the device name records (whose arcs are 16-bit). The default
# is the number set aside for documentation.
set(VLDR_SNMP_ENTERPRISE 32473 CACHE STRING "Private-enterprise number of the printer MIB subtree")
if(NOT VLDR_SNMP_ENTERPRISE MATCHES "^[0-9]+$" OR VLDR_SNMP_ENTERPRISE GREATER_EQUAL 65536)
  message(FATAL_ERROR "VLDR_SNMP_ENTERPRISE must be a number below 65536 (got ${VLDR_SNMP_ENTERPRISE})")
endif()
add_compile_definitions(VLDR_SNMP_ENTERPRISE=${VLDR_SNMP_ENTERPRISE})
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${VLDR_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${VLDR_BIN_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_BUILD_RPATH "${VLDR_BIN_DIR}")

if(VLDR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(VLDR_SANITIZE=1)
endif()

# Libraries looked up once for every folder that links them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET GLOBAL libzip)
# MIT krb5's GSSAPI: behind the security package, and the device side's own Kerberos acceptor.
pkg_check_modules(GSSAPI REQUIRED IMPORTED_TARGET GLOBAL krb5-gssapi)

set(VLDR_WARNINGS -Wall -Wextra -Werror -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(VLDR_UNIQUE_FLAG -fno-gnu-unique)
else()
  set(VLDR_UNIQUE_FLAG)
endif()

function(_vldr_common target)
  target_compile_options(${target} PRIVATE ${VLDR_WARNINGS})
endfunction()

function(vldr_add_platform name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  _vldr_common(${name})
  target_compile_definitions(${name} PRIVATE VLDR_PLATFORM_BUILD=1)
  # Calls inside a platform library bind to its own definitions, so they can be inlined; nothing
  # interposes the layer's symbols.
  target_compile_options(${name} PRIVATE -fno-semantic-interposition)
  # Once loaded, a platform library stays loaded, as the system's own libraries do: its tables
  # are never destroyed (a module detached while the process ends still calls in), and a library
  # that was unloaded with a module that pulled it in would leave them unreachable.
  target_link_options(${name} PRIVATE -Wl,-z,nodelete)
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC ${A_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  set_target_properties(${name} PROPERTIES OUTPUT_NAME vldr-${name})
endfunction()

function(vldr_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  _vldr_common(${name})
  target_compile_options(${name} PRIVATE ${VLDR_UNIQUE_FLAG})
  if(A_INCLUDES)
    target_include_directories(${name} PUBLIC ${A_INCLUDES})
  else()
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

function(vldr_add_dll name)
  cmake_parse_arguments(A "" "OUTPUT;EXPORTS" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  _vldr_common(${name})
  target_compile_options(${name} PRIVATE ${VLDR_UNIQUE_FLAG})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX "" OUTPUT_NAME ${A_OUTPUT})
  # The exports file lists one exported name a line ('#' starts a comment); the version script
  # made from it hides every other symbol.
  file(STRINGS ${A_EXPORTS} lines)
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line)
      string(APPEND names "    ${line};\n")
    endif()
  endforeach()
  # A module that exports nothing (a system library that is only loaded) has no global list.
  if(names)
    set(script "{\n  global:\n${names}  local: *;\n};\n")
  else()
    set(script "{\n  local: *;\n};\n")
  endif()
  set(vs ${CMAKE_CURRENT_BINARY_DIR}/${name}.version)
  file(WRITE ${vs} "${script}")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${A_EXPORTS})
  target_link_options(${name} PRIVATE -Wl,--version-script=${vs} -Wl,-Bsymbolic)
  if(NOT VLDR_FUZZ)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  set_target_properties(${name} PROPERTIES VLDR_EXPORTS_FILE ${A_EXPORTS})
endfunction()

# A stand-in for one of the operating system's libraries: built like a module (exact file name,
# exports file), placed into the system folder instead of beside the driver.
function(vldr_add_system_dll name)
  vldr_add_dll(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${VLDR_SYSTEM_DIR})
endfunction()

function(vldr_add_tool name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  _vldr_common(${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
endfunction()

function(vldr_add_gtest name)
  if(NOT VLDR_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  _vldr_common(${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  # One environment value only: test discovery splits a list of them.
  set(props TIMEOUT ${A_TIMEOUT} ENVIRONMENT "VLDR_BIN_DIR=${VLDR_BIN_DIR}")
  target_compile_definitions(${name} PRIVATE VLDR_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(A_LABELS)
    list(APPEND props LABELS "${A_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# Adds every immediate subfolder of the current folder that carries a CMakeLists.txt.
function(vldr_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# libFuzzer targets (VLDR_FUZZ builds with clang): the whole build carries coverage and the
# sanitizers, and each target gets its seed corpus copied beside it for tools/fuzz.sh.
if(VLDR_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(VLDR_FUZZING=1)
endif()

function(vldr_add_fuzzer name)
  if(NOT VLDR_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "SEEDS" "SOURCES;LIBS" ${ARGN})
  add_executable(fuzz_${name} ${A_SOURCES})
  _vldr_common(fuzz_${name})
  target_link_libraries(fuzz_${name} PRIVATE ${A_LIBS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  if(A_SEEDS)
    add_custom_command(TARGET fuzz_${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fuzz-seeds/fuzz_${name}
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${A_SEEDS} ${CMAKE_BINARY_DIR}/fuzz-seeds/fuzz_${name})
  endif()
endfunction()

# Compiles the model descriptions in the current folder's seeds/ and the shipped sample model
# with vpdc into a seed corpus folder; `target` is the fuzz target that needs them.
function(vldr_vpd_seeds target seed_dir)
  if(NOT VLDR_FUZZ)
    return()
  endif()
  file(GLOB descriptions CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/seeds/*.vpd.txt)
  list(APPEND descriptions ${CMAKE_SOURCE_DIR}/samples/model/TX-63.vpd.txt)
  set(seeds)
  foreach(description IN LISTS descriptions)
    get_filename_component(stem ${description} NAME_WE)
    set(seed ${seed_dir}/${stem}.vpd)
    add_custom_command(OUTPUT ${seed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${seed_dir}
      COMMAND $<TARGET_FILE:vpdc> ${description} -o ${seed}
      DEPENDS vpdc ${description})
    list(APPEND seeds ${seed})
  endforeach()
  add_custom_target(${target}_seeds DEPENDS ${seeds})
  add_dependencies(${target} ${target}_seeds)
endfunction()

# A check of record layouts against an independent declaration of the platform's records: the
# source is compiled (syntax only) with the mingw-w64 i686 compiler. Without that compiler the
# test fails, naming its Debian package.
function(vldr_add_mingw_abi_check name source)
  if(NOT VLDR_TESTS)
    return()
  endif()
  find_program(VLDR_MINGW_CXX i686-w64-mingw32-g++)
  if(VLDR_MINGW_CXX)
    add_test(NAME ${name} COMMAND ${VLDR_MINGW_CXX} -std=c++17 -fsyntax-only ${source})
  else()
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo
             "i686-w64-mingw32-g++ is missing: install the Debian package g++-mingw-w64-i686 (tools/setup.sh)")
    set_tests_properties(${name} PROPERTIES WILL_FAIL ON)
  endif()
endfunction()
