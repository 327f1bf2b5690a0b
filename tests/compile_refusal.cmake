# Run by CTest as `cmake -DBUILD_DIR=... -DTARGET=... -P compile_refusal.cmake`:
# builds TARGET and passes only when the compiler refuses it with an error
# that names Utf8Text, so neither a build that succeeds nor one that fails
# for another reason passes.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled: a text of one encoding was taken for the other")
endif()
if(NOT output MATCHES "error:[^\n]*Utf8Text")
  message(FATAL_ERROR "${TARGET} failed, but not for mixing the two texts:\n${output}")
endif()
