# The layer order, lowest first: the one place it is written. A folder uses only the
# folders of lower ranks; the folders of one rank are siblings and never use each
# other. CMakeLists.txt makes one library per folder from it and refuses a link that
# runs upwards; cmake/check_layers.cmake holds every include to it. The README's table
# in "How the code is organised" describes it.
set(TAVRO_LAYER_ORDER
  "platform"
  "ui"
  "model"
  "analysis graphics"
  "modelutil loadutil plotutil hardcopy"
  "shell"
  "apps")

# TAVRO_LAYER_FOLDERS: every folder, lowest first; TAVRO_RANK_<folder>: its rank from 1.
set(TAVRO_LAYER_FOLDERS "")
set(_tavro_rank 0)
foreach(_tavro_folders IN LISTS TAVRO_LAYER_ORDER)
  math(EXPR _tavro_rank "${_tavro_rank} + 1")
  string(REPLACE " " ";" _tavro_folders "${_tavro_folders}")
  foreach(_tavro_folder IN LISTS _tavro_folders)
    set(TAVRO_RANK_${_tavro_folder} ${_tavro_rank})
    list(APPEND TAVRO_LAYER_FOLDERS ${_tavro_folder})
  endforeach()
endforeach()
