# The page around the program: everything in web/ but its npm files goes
# into the build directory beside shuntcalc.js, and xterm.js with its style
# sheet into vendor/ once `npm ci --prefix web` has fetched it. Runs on
# every build, copying only what changed.
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/web -DDESTINATION=${CMAKE_BINARY_DIR}
          -P ${PROJECT_SOURCE_DIR}/cmake/copy_web_page.cmake
  COMMENT "Copying the page from web/"
  VERBATIM)
