# Fails when an include runs upwards in the layer order. Run it with
#   cmake -P cmake/check_layers.cmake        (or: ctest -R LayerOrder, make check_layers)
#
# A file may include headers of its own layer and of lower ranks (the order is
# cmake/layers.cmake); layers of equal rank are siblings and may not include each
# other. Tests take the rank of the layer their folder mirrors (tests/apps/* and
# tests/fuzz that of apps); tests/support and tests/sanitizer are below everything
# and use nothing of the product. The product never includes tests/.
if(NOT ROOT)
  get_filename_component(ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)
set(TAVRO_RANK_support 0)
set(TAVRO_RANK_sanitizer 0)  # run-time helpers of the sanitizer build; they use nothing of the product

# Layer of a path relative to ROOT ("" when it is no code of a layer).
function(layer_of rel out)
  string(REPLACE "/" ";" parts "${rel}")
  list(GET parts 0 top)
  set(layer "${top}")
  if(top STREQUAL "tests")
    list(LENGTH parts n)
    if(n LESS 3)
      set(layer "")  # tests/CMakeLists.txt and the like
    else()
      list(GET parts 1 layer)
      if(layer STREQUAL "fuzz")
        set(layer apps)
      endif()
    endif()
  elseif(top STREQUAL "bench")
    set(layer apps)
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

set(folders ${TAVRO_LAYER_FOLDERS} tests bench)
set(files "")
foreach(f ${folders})
  file(GLOB_RECURSE found LIST_DIRECTORIES false "${ROOT}/${f}/*.h" "${ROOT}/${f}/*.cpp")
  list(APPEND files ${found})
endforeach()

set(faults "")
foreach(path ${files})
  file(RELATIVE_PATH rel "${ROOT}" "${path}")
  layer_of("${rel}" own)
  if(own STREQUAL "" OR rel MATCHES "^tests/fixtures/")
    continue()
  endif()
  if(NOT DEFINED TAVRO_RANK_${own})
    list(APPEND faults "${rel}: folder '${own}' has no place in the layer order (cmake/layers.cmake)")
    continue()
  endif()
  file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*/")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" inc "${line}")
    layer_of("${inc}" target)
    if(inc MATCHES "^tests/" AND NOT rel MATCHES "^tests/")
      list(APPEND faults "${rel}: includes ${inc}, but the product never uses the tests")
    elseif(NOT DEFINED TAVRO_RANK_${target})
      list(APPEND faults "${rel}: includes ${inc} of folder '${target}', which has no place in the layer order (cmake/layers.cmake)")
    elseif(NOT target STREQUAL own AND NOT TAVRO_RANK_${target} LESS TAVRO_RANK_${own})
      list(APPEND faults "${rel}: includes ${inc}, but ${own} may not use ${target}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults n)
  string(REPLACE ";" "\n  " text "${faults}")
  message(FATAL_ERROR "${n} include(s) against the layer order:\n  ${text}")
endif()
list(LENGTH files n)
message(STATUS "layer order kept by the includes of ${n} files")
