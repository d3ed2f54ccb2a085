# cmake -DSOURCE=<web/> -DDESTINATION=<build/web/site/> -P copy_web_page.cmake
#
# DESTINATION is the folder to publish: it ends up holding the page's files,
# the program and the licences of what it ships, and nothing else (a file
# that has left web/ leaves it too).
cmake_minimum_required(VERSION 3.21)
if(NOT IS_DIRECTORY "${SOURCE}")
  message(STATUS "No ${SOURCE}: only the program is built")
  return()
endif()

# A file is copied when its content differs from the site's copy, whatever
# the two files' times say: file(COPY) goes by the time stamp, and kept a
# stale copy of a source edited twice within a second. An unchanged file
# keeps its copy, and its time.
function(copy_if_different source destination)
  get_filename_component(folder "${destination}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${source}" "${destination}" ONLY_IF_DIFFERENT)
endfunction()

# The program, and the page's colours that the build writes from its table.
set(kept shuntcalc.js shuntcalc.wasm pc_colours.js)
file(GLOB_RECURSE page_files RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(file IN LISTS page_files)
  # The npm files, git's and the tools that make committed files (the
  # font's make_font.sh) are not part of the page.
  if(file MATCHES "^node_modules/" OR file STREQUAL "package.json" OR file STREQUAL "package-lock.json"
     OR file MATCHES "(^|/)\\." OR file MATCHES "\\.sh$")
    continue()
  endif()
  list(APPEND kept "${file}")
  if(file STREQUAL "sw.js")
    continue()  # written below
  endif()
  copy_if_different("${SOURCE}/${file}" "${DESTINATION}/${file}")
endforeach()

set(xterm "${SOURCE}/node_modules/@xterm/xterm")
if(IS_DIRECTORY "${SOURCE}/node_modules")
  if(NOT EXISTS "${xterm}/lib/xterm.js" OR NOT EXISTS "${xterm}/css/xterm.css")
    message(FATAL_ERROR "${xterm} has no lib/xterm.js and css/xterm.css: run npm ci --prefix web")
  endif()
  copy_if_different("${xterm}/lib/xterm.js" "${DESTINATION}/vendor/xterm.js")
  copy_if_different("${xterm}/css/xterm.css" "${DESTINATION}/vendor/xterm.css")
  # The minified script carries no copyright notice; its MIT licence asks for one.
  configure_file("${xterm}/LICENSE" "${DESTINATION}/vendor/xterm-LICENSE.txt" COPYONLY)
  list(APPEND kept vendor/xterm.js vendor/xterm.css vendor/xterm-LICENSE.txt)
endif()

file(GLOB_RECURSE site_files RELATIVE "${DESTINATION}" "${DESTINATION}/*")
foreach(file IN LISTS site_files)
  if(NOT file IN_LIST kept)
    file(REMOVE "${DESTINATION}/${file}")
  endif()
endforeach()

# The service worker keeps every file of the site for offline use. Its list
# and the hash of their contents are written into it, so that any change to
# the site changes sw.js and makes browsers fetch the new version.
if(EXISTS "${SOURCE}/sw.js")
  list(REMOVE_ITEM kept sw.js)
  list(SORT kept)
  set(hashes "")
  set(urls "")
  foreach(file IN LISTS kept)
    if(NOT EXISTS "${DESTINATION}/${file}")
      continue()  # the program before its first link
    endif()
    file(SHA256 "${DESTINATION}/${file}" hash)
    string(APPEND hashes "${file} ${hash}\n")
    if(file STREQUAL "index.html")
      string(APPEND urls "'./', ")
    else()
      string(APPEND urls "'${file}', ")
    endif()
  endforeach()
  string(SHA256 version "${hashes}")
  string(SUBSTRING "${version}" 0 16 version)
  string(REGEX REPLACE ", $" "" urls "${urls}")
  file(READ "${SOURCE}/sw.js" worker)
  string(REGEX REPLACE "const SITE = [^\n]*" "const SITE = { version: '${version}', files: [${urls}] };" worker "${worker}")
  # Written only when it differs, so that an unchanged site keeps its file.
  set(written "")
  if(EXISTS "${DESTINATION}/sw.js")
    file(READ "${DESTINATION}/sw.js" written)
  endif()
  if(NOT written STREQUAL worker)
    file(WRITE "${DESTINATION}/sw.js" "${worker}")
  endif()
endif()
