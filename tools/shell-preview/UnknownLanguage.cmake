# Runs shell-preview with a language code it must refuse, in the scenes and in the shell pictures,
# and with one it must take in any letter case: a refused code ends the run with status 2 and
# names itself, before any picture is written.
file(REMOVE_RECURSE ${OUT})
foreach(_case IN ITEMS "--scene;toast;--width;800;--out;${OUT};--language;QQ"
                       "--scene;toast;--width;800;--out;${OUT};--language;Unknown"
                       "--language;QQ;${OUT};800")
  execute_process(COMMAND ${PREVIEW} ${_case} RESULT_VARIABLE _status OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  if(NOT _status EQUAL 2 OR NOT _err MATCHES "unknown language")
    message(FATAL_ERROR "shell-preview ${_case}: status ${_status}, not a refusal\n${_err}")
  endif()
endforeach()
file(GLOB _written ${OUT}/*.png)
if(_written)
  message(FATAL_ERROR "a refused run wrote ${_written}")
endif()
execute_process(COMMAND ${PREVIEW} --scene toast --width 800 --out ${OUT} --language dk RESULT_VARIABLE _status
                ERROR_VARIABLE _err)
if(NOT _status EQUAL 0 OR NOT EXISTS ${OUT}/toast-800-dk.png)
  message(FATAL_ERROR "shell-preview --language dk: status ${_status}\n${_err}")
endif()
