# Checks that every application-data file the programs name in their code is
# shipped, run as a script:
#   cmake -DSOURCE_DIR=<tree> -DAPP_DATA_DIR=<folder> -P CheckAppDataFiles.cmake
#
# A program finds its data as "<application folder>/../app_data/<file>". Every
# string literal in the sources of the programs' folders (core, formats,
# zelcommon_source, modeler, compiler, exporters, launcher) that holds
# "app_data/" followed by a file name with an extension names such a file; it
# must exist below APP_DATA_DIR (the build's copy, so the copy is checked too).
# Names built at run time from a folder and a part are not seen here.
#
# Each missing file is printed as "<source file>: <name>: missing"; the last
# line is "app data: N file(s) named, M missing" and the script fails when
# M > 0.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT APP_DATA_DIR)
  message(FATAL_ERROR "CheckAppDataFiles: SOURCE_DIR and APP_DATA_DIR must be set")
endif()

set(sources)
foreach(dir core formats zelcommon_source modeler compiler exporters launcher)
  if(EXISTS "${SOURCE_DIR}/${dir}")
    file(GLOB_RECURSE found "${SOURCE_DIR}/${dir}/*.cpp" "${SOURCE_DIR}/${dir}/*.h")
    list(APPEND sources ${found})
  endif()
endforeach()
list(SORT sources)

set(named 0)
set(missing 0)
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "app_data/")
  foreach(line IN LISTS lines)
    # Every literal on the line: "...app_data/<name>.<ext>" up to its quote.
    string(REGEX MATCHALL "\"[^\"]*app_data/[^\"]*\\.[A-Za-z0-9]+\"" literals "${line}")
    foreach(literal IN LISTS literals)
      string(REGEX REPLACE "^\"[^\"]*app_data/" "" name "${literal}")
      string(REGEX REPLACE "\"$" "" name "${name}")
      math(EXPR named "${named} + 1")
      if(NOT EXISTS "${APP_DATA_DIR}/${name}")
        math(EXPR missing "${missing} + 1")
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
        message("${shown}: ${name}: missing")
      endif()
    endforeach()
  endforeach()
endforeach()

message("app data: ${named} file(s) named, ${missing} missing")
if(missing GREATER 0)
  message(FATAL_ERROR "app data files missing")
endif()
