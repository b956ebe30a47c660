# The training run of the profile-guided build: korvan-train assembles the
# sources of bench/train with and without a listing, leaving the counts
# COUNTS (one file per unit, listed in OUT/profile.txt) and the stamp
# OUT/trained. Its console output is not shown (it is not the user's run);
# a failure shows it.
#   cmake -DKORVAN=korvan-train -DTRAIN=bench/train -DOUT=dir -DCOUNTS=files -P bench/train.cmake

# OUT/profile.txt names the counts of the last complete run: those gone
# since were deleted or lost, which is said, as the build trains again.
if(EXISTS ${OUT}/profile.txt)
  file(STRINGS ${OUT}/profile.txt last)
  set(lost)
  foreach(counts ${last})
    if(NOT EXISTS ${counts})
      get_filename_component(name ${counts} NAME)
      list(APPEND lost ${name})
    endif()
  endforeach()
  if(lost)
    list(JOIN lost ", " lost)
    message(WARNING "Korvan: the profile data of the last training run is missing (${lost}): "
                    "training again.")
  endif()
endif()
# The instrumented program adds to the counts it finds: start from none.
file(REMOVE ${COUNTS} ${OUT}/profile.txt ${OUT}/trained)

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

# Every unit must have left its counts: korvan compiled without them would
# only be slower, with nothing but a compiler warning to tell.
foreach(counts ${COUNTS})
  if(NOT EXISTS ${counts})
    message(FATAL_ERROR "Training run left no profile data: ${counts}")
  endif()
endforeach()
list(JOIN COUNTS "\n" record)
file(WRITE ${OUT}/profile.txt "${record}\n")
file(TOUCH ${OUT}/trained)
