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

# A good map with a broken sidecar fails the same way, naming the sidecar and
# its line, or the place that lies off the map.
get_filename_component(scratch ${OUTPUT} DIRECTORY)
set(scratch ${scratch}/sidecars)
set(cases
    "three-fields|Charenne\tville\t3\n|.places.tsv:1: 3 fields"
    "not-a-number|# a comment\n\nCharenne\tville\tnord\t4\n|.places.tsv:3: x and y must be numbers"
    "no-name|\tville\t3\t4\n|.places.tsv:1: a name and a kind"
    "off-the-map|Charenne\tville\t16\t4\n|Charenne of ")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 text)
    list(GET fields 2 expected)
    string(REPLACE "\\t" "\t" text "${text}")
    string(REPLACE "\\n" "\n" text "${text}")
    set(image ${scratch}/${name}/small-map.png)
    file(REMOVE_RECURSE ${scratch}/${name})
    file(COPY ${FIXTURES}/small-map.png DESTINATION ${scratch}/${name})
    file(WRITE ${image}.places.tsv "${text}")
    execute_process(COMMAND ${TILER} --output ${OUTPUT} images/small-map.png=${image}
        RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
    if(result EQUAL 0)
        message(FATAL_ERROR "the tiler accepted the sidecar ${name}")
    endif()
    string(FIND "${errors}" "${image}" named)
    string(FIND "${errors}" "${expected}" told)
    if(named EQUAL -1 OR told EQUAL -1)
        message(FATAL_ERROR "the tiler refused the sidecar ${name} without \"${expected}\" and its file: ${errors}")
    endif()
    if(EXISTS ${OUTPUT})
        message(FATAL_ERROR "the tiler left a package after refusing the sidecar ${name}")
    endif()
    message(STATUS "${name}: ${errors}")
endforeach()
