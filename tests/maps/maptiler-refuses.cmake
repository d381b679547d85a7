# Runs the map tiler on each broken source map in turn and expects it to fail
# with a message that names that file. TILER is the tiler, FIXTURES the folder
# of broken maps, OUTPUT a scratch package.
foreach(map IN ITEMS truncated-map.png not-a-map.png missing-map.png)
    set(file ${FIXTURES}/${map})
    execute_process(COMMAND ${TILER} --output ${OUTPUT} images/${map}=${file}
        RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
    if(result EQUAL 0)
        message(FATAL_ERROR "the tiler accepted ${map}")
    endif()
    string(FIND "${errors}" "${file}" named)
    if(named EQUAL -1)
        message(FATAL_ERROR "the tiler refused ${map} without naming it: ${errors}")
    endif()
    if(EXISTS ${OUTPUT})
        message(FATAL_ERROR "the tiler left a package after refusing ${map}")
    endif()
    message(STATUS "${map}: ${errors}")
endforeach()
