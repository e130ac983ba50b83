# Makes the compressed man page from its source, naming the folder of the
# game's data: cmake -DSOURCE=tirvo.6.in -DDATA_DIR=/usr/share/tirvo
# -DOUTPUT=tirvo.6.gz -P make-man-page.cmake. gzip -n: no name or time
# stamp, so every build makes the same bytes.
file(READ "${SOURCE}" page)
string(REPLACE "@TIRVO_DATA_DIR@" "${DATA_DIR}" page "${page}")
get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
string(REGEX REPLACE "\\.gz$" "" text "${OUTPUT}")
file(WRITE "${text}" "${page}")
execute_process(COMMAND gzip -9n -f "${text}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip could not compress ${text}")
endif()
