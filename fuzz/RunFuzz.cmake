# Runs one fuzz target for a bounded number of runs over a fresh copy of its seeds.
#   cmake -DFUZZER=exe -DSEEDS=dir -DWORK=dir -DARTIFACTS=dir -DRUNS=n -P RunFuzz.cmake
# A broken property or a sanitizer report fails the run; the input that caused it is
# kept in ARTIFACTS (crash-<sha1>), replayable with `FUZZER ARTIFACTS/crash-<sha1>`.
foreach(var FUZZER SEEDS WORK ARTIFACTS RUNS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunFuzz.cmake: ${var} not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK} ${ARTIFACTS})
file(GLOB seeds ${SEEDS}/*)
if(NOT seeds)
  message(FATAL_ERROR "no seeds in ${SEEDS}")
endif()
file(COPY ${seeds} DESTINATION ${WORK})

execute_process(
  COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -max_len=4096 -timeout=10
          -artifact_prefix=${ARTIFACTS}/ ${WORK}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${rc}); the input is kept in ${ARTIFACTS}")
endif()
