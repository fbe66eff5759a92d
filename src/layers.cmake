# The layers, held by the build: a logic library compiles against an include root of its own that
# holds only the headers it may use, and links no Qt Widgets or Gui.

# velmora_src: the whole src/ folder as include root, for widgets, app, tools, tests and benchmarks.
# Every logic library hands it on to its users, never to itself.
add_library(velmora_src INTERFACE)
# What the build generates from the sources (records/Schema.h).
set(VELMORA_GENERATED ${CMAKE_BINARY_DIR}/generated)
target_include_directories(velmora_src INTERFACE ${CMAKE_CURRENT_SOURCE_DIR} ${VELMORA_GENERATED})

# velmora_logic_layer(name [DEPENDS sub...]): puts the logic library velmora_<name> in its layer.
# It sees its own folder's headers, those of platform and of every subsystem below it (DEPENDS and what
# they stand on), and no ui/ folder. It links platform and the subsystems below it without taking their
# include roots; a link to a widget or Gui library fails the configure.
function(velmora_logic_layer name)
  cmake_parse_arguments(L "" "" "DEPENDS" ${ARGN})
  set(target velmora_${name})
  set(below ${L_DEPENDS})
  foreach(dep ${L_DEPENDS})
    if(NOT TARGET velmora_${dep})
      message(FATAL_ERROR "${name} stands on ${dep}, which is not built (no folder src/${dep})")
    endif()
    get_property(dep_below GLOBAL PROPERTY VELMORA_BELOW_${dep})
    list(APPEND below ${dep_below})
  endforeach()
  if(NOT name STREQUAL "platform")
    list(APPEND below platform)
  endif()
  list(REMOVE_DUPLICATES below)
  set_property(GLOBAL PROPERTY VELMORA_BELOW_${name} ${below})

  set(links Qt6::Core Qt6::Sql)
  foreach(dep ${below})
    list(APPEND links "$<LINK_ONLY:velmora_${dep}>")
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${target} INTERFACE ${links} velmora_src)
    return()
  endif()
  target_link_libraries(${target} PUBLIC ${links} INTERFACE velmora_src)

  # Rebuilt at every configure, so that a header that went away leaves the root too.
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(REMOVE_RECURSE ${root})
  foreach(folder ${name} ${below})
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(header ${headers})
      get_filename_component(file ${header} NAME)
      file(CREATE_LINK ${header} ${root}/${folder}/${file} SYMBOLIC)
    endforeach()
  endforeach()
  # QtCore's include root is the whole Qt folder, so <QtWidgets/QMessageBox> would be found there.
  # Every header of those modules first includes its module's global header; the copy found first
  # here stops the compile with the reason.
  foreach(module Gui Widgets PrintSupport)
    string(TOLOWER ${module} lower)
    file(WRITE ${root}/Qt${module}/qt${lower}global.h
         "#error \"Qt${module} in logic code: ${name} links QtCore and QtSql only; widgets belong in ui/\"\n")
  endforeach()
  target_include_directories(${target} PRIVATE ${root})
  # The schema's descriptors belong to records and to what stands on it.
  if(name STREQUAL "records" OR "records" IN_LIST below)
    target_include_directories(${target} PRIVATE ${VELMORA_GENERATED})
  endif()

  # Links added later in a subsystem's own file count too: checked once everything is configured.
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
                                            CALL velmora_refuse_widget_links [[${target}]])")
endfunction()

# Fails the configure when a logic library reaches a widget or Gui library through its links.
function(velmora_refuse_widget_links target)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue item)
    if(item MATCHES "^\\$<LINK_ONLY:(.*)>$")
      set(item ${CMAKE_MATCH_1})
    endif()
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    if(item MATCHES "^Qt6?::(Gui|Widgets|PrintSupport)$" OR item MATCHES "_ui$")
      message(FATAL_ERROR "${target} is logic but links ${item}")
    endif()
    if(TARGET ${item})
      get_target_property(imported ${item} IMPORTED)
      if(NOT imported)
        get_target_property(direct ${item} LINK_LIBRARIES)
        get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
        foreach(next ${direct} ${interface})
          if(next)
            list(APPEND queue ${next})
          endif()
        endforeach()
      endif()
    endif()
  endwhile()
endfunction()
