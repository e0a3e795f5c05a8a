cmake_minimum_required(VERSION 3.25)
# Free Pascal's Windows units (the run-time library: System, SysUtils, Windows, ...), which
# Debian ships only as sources (fpc-source), compiled once per build tree into OUTPUT.
# Variables: FPC (ppc386 or ppcx64) BITS (32 or 64) SOURCE (the rtl folder of fpc-source) OUTPUT
foreach(var FPC BITS SOURCE OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "FpcUnits: ${var} is not set")
  endif()
endforeach()
if(BITS EQUAL 32)
  set(os win32)
  set(cpu i386)
else()
  set(os win64)
  set(cpu x86_64)
endif()
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
set(common -n -T${os} -P${cpu} -FU${OUTPUT} -Fu${OUTPUT} -Fi../inc -Fi../${cpu} -Fi../win)
# The order of the run-time library's own build: System, then ObjPas, then every other unit.
set(steps
  "-Us,-Sg,system.pp"
  "-I../objpas,../objpas/objpas.pp"
  "-Fi../objpas/sysutils,-Fi../objpas/classes,-Fu../${cpu},-I../win,-I../objpas,-I../win/wininc,-Fu../win/wininc,-Fu../win,-I../inc,-Fu../inc,-Fu../objpas,buildrtl.pp")
foreach(step IN LISTS steps)
  string(REPLACE "," ";" step "${step}")
  execute_process(COMMAND ${FPC} ${common} ${step}
    WORKING_DIRECTORY ${SOURCE}/${os}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    file(REMOVE_RECURSE ${OUTPUT})
    message(FATAL_ERROR "${FPC}: the ${os} units do not build from ${SOURCE}:\n${out}${err}")
  endif()
endforeach()
file(TOUCH ${OUTPUT}/units.stamp)
