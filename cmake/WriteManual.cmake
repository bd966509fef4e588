# cmake -DPROGRAM=P -DOUTPUT=F.1.gz -P WriteManual.cmake: the program's manual page, as its --man
# prints it from the rows its --help lists, compressed as Debian keeps manual pages.
get_filename_component(page ${OUTPUT} NAME_WLE)
get_filename_component(folder ${OUTPUT} DIRECTORY)
execute_process(COMMAND ${PROGRAM} --man OUTPUT_FILE ${folder}/${page} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --man failed: ${status}")
endif()
file(ARCHIVE_CREATE OUTPUT ${OUTPUT} PATHS ${folder}/${page} FORMAT raw COMPRESSION GZip
  COMPRESSION_LEVEL 9 MTIME 0)
