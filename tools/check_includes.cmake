# Reads every #include line under src/ and fails when one points the wrong way: up a layer
# (app -> content -> game -> platform), up inside platform/ or game/ (the tables below), or from
# game code straight into a library that only platform/ may touch.
# Run: cmake -DSOURCE_DIR=<checkout> -P tools/check_includes.cmake (CTest runs it as IncludeRules).

cmake_minimum_required(VERSION 3.20)

if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

# The layers, each with what it may include besides itself.
set(allowed_app content game platform)
set(allowed_content game platform)
set(allowed_game platform)
set(allowed_platform)

# platform/ sub-folders, each with the sub-folders below it that it may include.
set(allowed_platform_core)
set(allowed_platform_devices core)
set(allowed_platform_input core)
set(allowed_platform_animation core)
set(allowed_platform_physics core animation)
set(allowed_platform_render core animation)
set(allowed_platform_debug core render)
set(allowed_platform_window core input render)
set(allowed_platform_ui core animation render input window debug)

# game/ folders, each with the folders below it that it may include.
set(allowed_game_utilities)
set(allowed_game_core utilities)
set(allowed_game_camera core utilities)
set(allowed_game_arena core utilities)
set(allowed_game_economy core utilities)
set(allowed_game_experiments core utilities)
set(allowed_game_generation core utilities)
set(allowed_game_screens core camera utilities)
set(allowed_game_feedback core camera screens utilities)
set(allowed_game_boxers core camera arena economy experiments feedback screens utilities)
set(allowed_game_player boxers core camera arena economy experiments feedback screens utilities)
set(allowed_game_traps player boxers core camera arena economy experiments feedback screens utilities)
set(allowed_game_enemies traps player boxers core camera arena economy experiments feedback screens utilities)

# Libraries that only platform/ speaks to.
set(platform_only_headers "SDL" "epoxy/" "GL/" "bt[A-Z]" "BulletCollision/" "BulletDynamics/"
    "LinearMath/" "sqlite3" "imgui" "stb_")

set(problems "")
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
foreach(source IN LISTS sources)
  string(REPLACE "/" ";" parts "${source}")
  list(GET parts 0 layer)
  list(LENGTH parts depth)
  set(folder "")
  if(depth GREATER 2 AND (layer STREQUAL "platform" OR layer STREQUAL "game"))
    list(GET parts 1 folder)
  endif()

  file(STRINGS "${SOURCE_DIR}/src/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" target "${line}")
    if(line MATCHES "<")
      if(NOT layer STREQUAL "platform")
        foreach(library IN LISTS platform_only_headers)
          if(target MATCHES "^${library}")
            string(APPEND problems "  src/${source}: <${target}> is for platform/ only\n")
          endif()
        endforeach()
      endif()
      continue()
    endif()

    string(REPLACE "/" ";" target_parts "${target}")
    list(LENGTH target_parts target_depth)
    if(target_depth LESS 2)
      continue()  # a file beside this one
    endif()
    list(GET target_parts 0 target_layer)
    if(NOT target_layer STREQUAL layer)
      if(NOT target_layer IN_LIST allowed_${layer})
        string(APPEND problems "  src/${source}: \"${target}\" points up from ${layer}/ to ${target_layer}/\n")
      endif()
      continue()
    endif()
    if(folder STREQUAL "" OR target_depth LESS 3)
      continue()
    endif()
    list(GET target_parts 1 target_folder)
    if(target_folder STREQUAL folder)
      continue()
    endif()
    if(NOT DEFINED allowed_${layer}_${folder})
      string(APPEND problems "  src/${source}: ${layer}/${folder}/ has no row in tools/check_includes.cmake\n")
    elseif(NOT target_folder IN_LIST allowed_${layer}_${folder})
      string(APPEND problems "  src/${source}: \"${target}\" points up from ${layer}/${folder}/ to ${layer}/${target_folder}/\n")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Includes that point the wrong way (see src/platform/README.md and src/game/README.md):\n${problems}")
endif()
list(LENGTH sources count)
message(STATUS "include rules hold in ${count} files")
