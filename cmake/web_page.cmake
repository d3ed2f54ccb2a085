# The page around the program: everything in web/ that the page loads goes
# into build/web/site/ beside shuntcalc.js and pc_colours.js (the colours
# the program sends, written by web_page_colours), and xterm.js with its style
# sheet and licence into vendor/ once `npm ci --prefix web` has fetched it;
# then the service worker gets the list of the site's files and their hash.
# Runs on every build after the program is linked, copying only what changed.
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/web -DDESTINATION=${CMAKE_BINARY_DIR}/site
          -P ${PROJECT_SOURCE_DIR}/cmake/copy_web_page.cmake
  COMMENT "Copying the page from web/ into site/"
  VERBATIM)
add_dependencies(web_page shuntcalc_web web_page_colours_module)
