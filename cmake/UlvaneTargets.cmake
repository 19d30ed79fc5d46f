# Shared helpers for the folders' CMakeLists.

# Warnings for our own code only; third-party headers are included as system headers.
function(ulv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    -Wno-unused-parameter -Wno-missing-field-initializers
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
endfunction()

# ulv_library(NAME [QT] SOURCES ... [LIBS ...])
# A library of one room. Without QT it is a core: it may link only other cores.
function(ulv_library name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  ulv_warnings(${name})
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
    target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::PrintSupport)
  endif()
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# ulv_test(NAME LABEL label SOURCES ... [LIBS ...] [QT])
# A GoogleTest binary whose cases carry the CTest label of their folder and run
# headless. QT tests get QTest and the offscreen platform at discovery time too.
function(ulv_test name)
  cmake_parse_arguments(ARG "QT" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  # A missing source is a mistake in the list, never a reason to drop the test.
  foreach(src IN LISTS ARG_SOURCES)
    if(NOT IS_ABSOLUTE ${src})
      set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endif()
    if(NOT EXISTS ${src})
      message(FATAL_ERROR "test ${name}: ${src} is missing")
    endif()
  endforeach()
  add_executable(${name} ${ARG_SOURCES})
  ulv_warnings(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON)
    target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::PrintSupport Qt6::Test)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # The environment goes in through the emulator, which CTest puts in front of both
  # the discovery run and every test it finds.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/xdg-runtime)
  file(CHMOD ${CMAKE_BINARY_DIR}/xdg-runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "env;QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime;ULV_SOURCE_DIR=${PROJECT_SOURCE_DIR};ULV_BINARY_DIR=${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT})
endfunction()

# ulv_benchmark(NAME SOURCES ... LIBS ...): built when Google Benchmark is there, never run by CTest.
function(ulv_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# ulv_room(NAME [CORE_LIBS ...] [LIBS ...] [EXCLUDE file ...])
# One room of the house gives two libraries:
#   ulv_<NAME>_core  from <room>/core/**.cpp: standard C++ only, links only CORE_LIBS;
#   ulv_<NAME>       from the other .cpp/.ui files of the room (any subfolder but core/):
#                    the Qt side, links the core and LIBS.
# An empty side becomes an interface library, so callers can always link both names.
function(ulv_room name)
  cmake_parse_arguments(ARG "" "" "CORE_LIBS;LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE core_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/core/*.cpp)
  file(GLOB_RECURSE qt_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER qt_sources EXCLUDE REGEX "/core/")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM qt_sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  if(core_sources)
    ulv_library(ulv_${name}_core SOURCES ${core_sources} LIBS ${ARG_CORE_LIBS})
  else()
    add_library(ulv_${name}_core INTERFACE)
    target_include_directories(ulv_${name}_core INTERFACE ${PROJECT_SOURCE_DIR})
    if(ARG_CORE_LIBS)
      target_link_libraries(ulv_${name}_core INTERFACE ${ARG_CORE_LIBS})
    endif()
  endif()
  if(qt_sources)
    ulv_library(ulv_${name} QT SOURCES ${qt_sources} LIBS ulv_${name}_core ${ARG_LIBS})
  else()
    add_library(ulv_${name} INTERFACE)
    target_link_libraries(ulv_${name} INTERFACE ulv_${name}_core ${ARG_LIBS} Qt6::Widgets)
  endif()
endfunction()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt.
function(ulv_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT children)
  foreach(child IN LISTS children)
    get_filename_component(dir ${child} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()

# Includes every *.cmake file of the current folder (bench/ and fuzz/ keep one per room).
macro(ulv_include_fragments)
  file(GLOB _fragments CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _fragments)
  foreach(_fragment IN LISTS _fragments)
    include(${_fragment})
  endforeach()
endmacro()

# ulv_fuzzer(NAME SOURCES ... LIBS ...): libFuzzer targets, built only by a clang
# configure with ULV_FUZZ=ON (scripts/fuzz), never by the ordinary build.
function(ulv_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ULV_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()
