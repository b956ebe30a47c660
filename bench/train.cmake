# The training run of the profile-guided build: korvan-train assembles the
# sources of bench/train with and without a listing. Its console output is
# not shown (it is not the user's run); a failure shows it.
#   cmake -DKORVAN=korvan-train -DTRAIN=bench/train -DOUT=dir -P bench/train.cmake
foreach(source full common)
  foreach(listing OFF ON)
    if(listing)
      set(args ${TRAIN}/${source}.asm ${OUT}/${source}.bin ${OUT}/${source}.lst)
    else()
      set(args -q ${TRAIN}/${source}.asm ${OUT}/${source}.bin)
    endif()
    execute_process(COMMAND ${KORVAN} ${args} WORKING_DIRECTORY ${OUT}
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "Training run failed: ${KORVAN} ${args}\n${output}")
    endif()
  endforeach()
endforeach()
