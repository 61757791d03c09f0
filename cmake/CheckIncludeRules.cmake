# Checks the include rules of the libraries, run as a script:
#   cmake -DSOURCE_DIR=<tree> -P CheckIncludeRules.cmake
#
# 1. A GL-free library (core, formats, zel, modeler_model, exporter_lib, the
#    launcher)
#    includes no GL header: <GL/...>, <QOpenGL...>, <QtOpenGL...>, or a
#    project header under a gl/ folder.
# 2. A library includes headers of itself and of the libraries below it only:
#      zel <- zel_gl <- editor_ui
#      core, zel, formats <- modeler_model <- modeler_gl <- modeler_ui
#      formats, zel_gl, editor_ui <- compiler_lib
#      formats, core <- exporter_lib
#      formats <- launcher
#    core and formats use no other project library.
#    formats also includes no Qt header: both programs and the launcher,
#    which has no Qt, read the names it holds.
# 3. The scene import library's headers (<assimp/...>) are included only by
#    the source files of modeler/import/, so none of its types leaks out.
# 4. Inside the Compiler, the window (compiler/app/) is the top: only app/ and
#    the process entry include its headers, so the settings, the tree pipeline
#    and the batch run (compiler/batch/) never reach a window.
# 5. Inside the Modeler the folders are layered, lowest first:
#      geometry
#      node
#      import, shaders
#      assets
#      meshing
#      forces
#      nodes
#      generation
#      wind
#      model
#      document
#      view
#      generation_editor
#      assetpanes, imagetools
#      shell, tools
#      treewindow
#      ui
#    A file includes headers of its own folder and of the layers below only
#    (two folders of one layer include neither each other, so no two folders
#    include each other both ways); a folder's sub-folders (gl/, ui/, the
#    node kinds of nodes/) sit in the folder's layer. A need that
#    points upward becomes an interface in the lower folder (CNodeTreeModel,
#    ControlPointModel, ForceModel, WindModel, AssetModel in node/). The top folder ui/ holds
#    the program's entry, which hands the main window (shell/) the maker of
#    its tree windows (treewindow/). editor_ui is a library of
#    its own (rule 2). A folder missing from the order is reported, so that a
#    new folder gets its place.
# 6. GL stays in gl/ folders: a file under a ui/ folder of modeler/ makes no
#    GL call (a name gl<Capital>... followed by "(", outside // comments) and
#    includes no GL header (<GL/...>, <QOpenGL...>, <QtOpenGL...>). The one
#    allowed header is <QOpenGLWidget> (also as <QtOpenGLWidgets/...>): it is
#    the Qt widget a view derives from and makes no GL call itself; the GL
#    steps of such a widget live in a gl/ folder of its layer.
# 7. Inside the Compiler the folders are layered the same way, lowest first:
#      tree
#      host, render, export, preferences
#      model
#      settings
#      compile_state
#      images
#      billboards
#      atlas, raw
#      compile
#      services
#      batch, dialogs, atlas_view, settings_bar
#      app
#      entry
#    The settings objects are the document; the compile's steps (packing,
#    billboards, texture layers, the raw write) sit above it and take the
#    settings they need as inputs. A folder missing from the order is
#    reported.
#
# Each violation is printed as "<file>:<line>: <include>: <why>" (for a GL
# call "<file>:<line>: <call>(: <why>"); the last line
# is "include rules: N violation(s)" and the script fails when N > 0.
#
# Which library a file belongs to follows the source globs of the CMake files:
# core/ is core; formats/ is formats; zelcommon_source/gl/ is zel_gl, the
# rest of zelcommon_source/ is zel; below modeler/, editor_ui/ is editor_ui,
# every other gl/ folder is modeler_gl, every ui/ folder modeler_ui and the
# rest modeler_model;
# compiler/, exporters/ and launcher/ are compiler_lib, exporter_lib and the
# launcher.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckIncludeRules: SOURCE_DIR is not set")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

# Folders the project's own quoted and angled includes are looked up in, after
# the including file's folder (the include directories of the targets).
set(include_roots
  "${SOURCE_DIR}/core/Include"
  "${SOURCE_DIR}/formats/Include"
  "${SOURCE_DIR}/zelcommon_source"
  "${SOURCE_DIR}/modeler"
  "${SOURCE_DIR}/modeler/editor_ui"
  "${SOURCE_DIR}/compiler"
  "${SOURCE_DIR}/exporters"
  "${SOURCE_DIR}/exporters/sdk_pipeline/vrt_7x_exporter"
  "${SOURCE_DIR}/launcher")

# What each library may include (itself and everything below it).
set(allowed_core core)
set(allowed_formats formats)
set(allowed_zel zel)
set(allowed_zel_gl zel zel_gl)
set(allowed_editor_ui zel zel_gl editor_ui)
set(allowed_modeler_model core formats zel modeler_model)
set(allowed_modeler_gl core formats zel zel_gl modeler_model modeler_gl)
set(allowed_modeler_ui core formats zel zel_gl editor_ui modeler_model modeler_gl modeler_ui)
set(allowed_compiler_lib formats zel zel_gl editor_ui compiler_lib)
set(allowed_exporter_lib core formats exporter_lib)
set(allowed_launcher formats launcher)
set(gl_free_libraries core formats zel modeler_model exporter_lib launcher)

# The Modeler's folder layers, lowest first (rule 5).
set(modeler_layers
  "geometry"
  "node"
  "import,shaders"
  "assets"
  # The mesh stages write node skins and are called by the node kinds.
  "meshing"
  "forces"
  "nodes"
  "generation"
  "wind"
  "model"
  "document"
  "view"
  "generation_editor"
  "assetpanes,imagetools"
  "shell,tools"
  "treewindow"
  # The program's entry: it hands the shell the maker of the tree windows.
  "ui")
# The Compiler's folder layers, lowest first (rule 7).
set(compiler_layers
  "tree"
  "host,render,export,preferences"
  # The model file reader fills the tree record.
  "model"
  # The document.
  "settings"
  # The compile's progress.
  "compile_state"
  "images"
  # The compile's steps: the atlas layout has the trees render their
  # billboards.
  "billboards"
  "atlas,raw"
  # The compile's renderer: the steps in its GL context.
  "compile"
  "services"
  "batch,dialogs,atlas_view,settings_bar"
  "app"
  # The process entry starts the window or the batch run.
  "entry")
set(layer_index 0)
foreach(layer IN LISTS compiler_layers)
  string(REPLACE "," ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    set(compiler_layer_${folder} ${layer_index})
  endforeach()
  math(EXPR layer_index "${layer_index} + 1")
endforeach()

set(layer_index 0)
foreach(layer IN LISTS modeler_layers)
  string(REPLACE "," ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    set(modeler_layer_${folder} ${layer_index})
  endforeach()
  math(EXPR layer_index "${layer_index} + 1")
endforeach()

# Known, deliberate exceptions: "<file relative to SOURCE_DIR>|<include>",
# each with its reason.
set(exceptions
  # GLU's polygon tesselator runs on the CPU and needs no GL context.
  "modeler/geometry/Tesselator.cpp|<GL/glu.h>"
)

# The library of a path relative to SOURCE_DIR, or "" outside every library.
function(library_of rel out)
  set(lib "")
  if(rel MATCHES "^core/")
    set(lib core)
  elseif(rel MATCHES "^formats/")
    set(lib formats)
  elseif(rel MATCHES "^zelcommon_source/gl/")
    set(lib zel_gl)
  elseif(rel MATCHES "^zelcommon_source/")
    set(lib zel)
  elseif(rel MATCHES "^modeler/editor_ui/")
    set(lib editor_ui)
  elseif(rel MATCHES "^modeler/(.*/)?gl/")
    set(lib modeler_gl)
  elseif(rel MATCHES "^modeler/(.*/)?ui/")
    set(lib modeler_ui)
  elseif(rel MATCHES "^modeler/")
    set(lib modeler_model)
  elseif(rel MATCHES "^compiler/")
    set(lib compiler_lib)
  elseif(rel MATCHES "^exporters/")
    set(lib exporter_lib)
  elseif(rel MATCHES "^launcher/")
    set(lib launcher)
  endif()
  set(${out} "${lib}" PARENT_SCOPE)
endfunction()

# The top folder below compiler/ of a path relative to SOURCE_DIR, or "".
function(compiler_folder_of rel out)
  set(folder "")
  if(rel MATCHES "^compiler/([^/]+)/")
    set(folder "${CMAKE_MATCH_1}")
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# The top folder below modeler/ of a path relative to SOURCE_DIR, or "" for a
# path outside the Modeler's layered folders (editor_ui/ is a library of its
# own).
function(modeler_folder_of rel out)
  set(folder "")
  if(rel MATCHES "^modeler/([^/]+)/")
    set(folder "${CMAKE_MATCH_1}")
    if(folder STREQUAL "editor_ui")
      set(folder "")
    endif()
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

set(files)
foreach(dir core formats zelcommon_source modeler compiler exporters launcher)
  if(IS_DIRECTORY "${SOURCE_DIR}/${dir}")
    file(GLOB_RECURSE found "${SOURCE_DIR}/${dir}/*.h" "${SOURCE_DIR}/${dir}/*.hpp"
      "${SOURCE_DIR}/${dir}/*.cpp" "${SOURCE_DIR}/${dir}/*.inl")
    list(APPEND files ${found})
  endif()
endforeach()
list(SORT files)

set(violations 0)
set(checked 0)
foreach(file IN LISTS files)
  file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
  library_of("${rel}" lib)
  if(lib STREQUAL "")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  list(FIND gl_free_libraries ${lib} gl_free_index)
  get_filename_component(own_dir "${file}" DIRECTORY)
  modeler_folder_of("${rel}" own_folder)
  compiler_folder_of("${rel}" own_compiler_folder)

  file(STRINGS "${file}" lines)
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    if(lib STREQUAL "modeler_ui")
      string(REGEX REPLACE "//.*$" "" code "${line}")
      if(code MATCHES "(^|[^A-Za-z0-9_])(gl[A-Z][A-Za-z0-9_]*)[ \t]*\\(")
        message("${rel}:${line_number}: ${CMAKE_MATCH_2}(: GL call in a ui/ folder; it belongs in a gl/ folder")
        math(EXPR violations "${violations} + 1")
      endif()
    endif()
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(kind "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    if(kind STREQUAL "<")
      set(shown "<${name}>")
    else()
      set(shown "\"${name}\"")
    endif()
    if("${rel}|${shown}" IN_LIST exceptions)
      continue()
    endif()

    # The project header the include names, if any.
    set(target "")
    set(candidates "${own_dir}" ${include_roots})
    if(kind STREQUAL "<")
      set(candidates ${include_roots})
    endif()
    foreach(root IN LISTS candidates)
      if(EXISTS "${root}/${name}" AND NOT IS_DIRECTORY "${root}/${name}")
        get_filename_component(target "${root}/${name}" ABSOLUTE)
        break()
      endif()
    endforeach()
    set(target_rel "")
    set(target_lib "")
    if(target)
      file(RELATIVE_PATH target_rel "${SOURCE_DIR}" "${target}")
      library_of("${target_rel}" target_lib)
    endif()

    set(why "")
    if(gl_free_index GREATER -1)
      if(name MATCHES "^GL/" OR name MATCHES "^(Qt[A-Za-z]*/)?QOpenGL" OR name MATCHES "^QtOpenGL")
        set(why "GL header in the GL-free library ${lib}")
      elseif(target_rel MATCHES "(^|/)gl/")
        set(why "header of a gl/ folder (${target_rel}) in the GL-free library ${lib}")
      endif()
    endif()
    if(why STREQUAL "" AND lib STREQUAL "modeler_ui"
       AND (name MATCHES "^GL/" OR name MATCHES "^(Qt[A-Za-z]*/)?QOpenGL" OR name MATCHES "^QtOpenGL")
       AND NOT name MATCHES "^(QtOpenGLWidgets/)?QOpenGLWidget$")
      set(why "GL header in a ui/ folder; GL steps belong in a gl/ folder")
    endif()
    if(why STREQUAL "" AND lib STREQUAL "formats" AND name MATCHES "^Q")
      set(why "Qt header in the Qt-free library formats")
    endif()
    if(why STREQUAL "" AND NOT target_lib STREQUAL "")
      if(NOT target_lib IN_LIST allowed_${lib})
        set(why "${lib} includes ${target_rel} of ${target_lib}, which it may not use")
      endif()
    endif()
    if(why STREQUAL "" AND NOT own_folder STREQUAL "")
      modeler_folder_of("${target_rel}" target_folder)
      if(NOT DEFINED modeler_layer_${own_folder})
        set(why "the folder modeler/${own_folder}/ has no place in the modeler's folder order")
      elseif(DEFINED modeler_layer_${target_folder}
             AND modeler_layer_${target_folder} GREATER modeler_layer_${own_folder})
        set(why "modeler/${own_folder}/ includes ${target_rel} of the higher folder ${target_folder}/")
      elseif(DEFINED modeler_layer_${target_folder} AND NOT target_folder STREQUAL own_folder
             AND modeler_layer_${target_folder} EQUAL modeler_layer_${own_folder})
        set(why "modeler/${own_folder}/ includes ${target_rel} of ${target_folder}/, a folder of its own layer")
      endif()
    endif()
    if(why STREQUAL "" AND target_rel MATCHES "^compiler/app/" AND NOT rel MATCHES "^compiler/(app|entry)/")
      set(why "only the Compiler's window and its process entry use compiler/app/")
    endif()
    if(why STREQUAL "" AND NOT own_compiler_folder STREQUAL "")
      compiler_folder_of("${target_rel}" target_folder)
      if(NOT DEFINED compiler_layer_${own_compiler_folder})
        set(why "the folder compiler/${own_compiler_folder}/ has no place in the Compiler's folder order")
      elseif(DEFINED compiler_layer_${target_folder}
             AND compiler_layer_${target_folder} GREATER compiler_layer_${own_compiler_folder})
        set(why "compiler/${own_compiler_folder}/ includes ${target_rel} of the higher folder ${target_folder}/")
      elseif(DEFINED compiler_layer_${target_folder} AND NOT target_folder STREQUAL own_compiler_folder
             AND compiler_layer_${target_folder} EQUAL compiler_layer_${own_compiler_folder})
        set(why "compiler/${own_compiler_folder}/ includes ${target_rel} of ${target_folder}/, a folder of its own layer")
      endif()
    endif()
    if(why STREQUAL "" AND name MATCHES "^assimp/" AND NOT rel MATCHES "^modeler/import/[^/]+\\.cpp$")
      set(why "the scene import library is used only inside modeler/import/ source files")
    endif()
    if(NOT why STREQUAL "")
      message("${rel}:${line_number}: ${shown}: ${why}")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

message("include rules: ${checked} file(s) checked, ${violations} violation(s)")
if(violations GREATER 0)
  message(FATAL_ERROR "include rules broken")
endif()
