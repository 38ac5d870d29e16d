# Runs the icon tool and compares its output with the committed file, byte for
# byte. A difference means the drawing changed without the file being redrawn
# (run: make_icons ico assets/icons/gelmor.ico).
execute_process(COMMAND ${MAKE_ICONS} ico ${SCRATCH} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make_icons failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${COMMITTED} ${SCRATCH} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} differs from a fresh run of make_icons (${SCRATCH})")
endif()
