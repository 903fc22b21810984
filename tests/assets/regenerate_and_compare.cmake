# Runs the asset generator into an empty folder and checks that it makes exactly the committed
# files, byte for byte. Called by CTest with GENERATOR, ASSET_DIR and WORK_DIR set.
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND "${GENERATOR}" "${WORK_DIR}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the generator failed (${result})")
endif()

file(GLOB generated RELATIVE "${WORK_DIR}" "${WORK_DIR}/*")
list(SORT generated)
set(expected about.jpg background.jpg drag.cur title.bmp tray.ico window.ico)
if(NOT generated STREQUAL expected)
  message(FATAL_ERROR "the generator made [${generated}], expected [${expected}]")
endif()

set(differing "")
foreach(name IN LISTS generated)
  file(SHA256 "${WORK_DIR}/${name}" fresh)
  file(SHA256 "${ASSET_DIR}/${name}" committed)
  if(NOT fresh STREQUAL committed)
    list(APPEND differing ${name})
  endif()
endforeach()
if(differing)
  message(FATAL_ERROR "regenerated files differ from the committed ones: ${differing}\n"
                      "Rerun assets/generator/make-assets.sh and commit the result if the change is meant.")
endif()
list(LENGTH generated count)
message(STATUS "${count} committed assets reproduced byte for byte")
