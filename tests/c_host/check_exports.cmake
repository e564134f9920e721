# Fails when LIBRARY exports a symbol that no header in HEADERS declares, or lacks one that they do.

file(GLOB headers ${HEADERS}/*.h)
foreach(header IN LISTS headers)
    file(STRINGS ${header} declarations REGEX "^AWB_EXPORT ")
    string(REGEX MATCHALL "[A-Za-z_0-9]+\\(" names "${declarations}")
    list(TRANSFORM names REPLACE "\\(" "")
    list(APPEND declared ${names})
endforeach()

execute_process(COMMAND ${NM} --dynamic --defined-only ${LIBRARY} OUTPUT_VARIABLE table COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^ \n]+\n" exported "${table}")
list(TRANSFORM exported STRIP)
if(NOT exported)
    message(FATAL_ERROR "nothing is exported")
endif()

set(missing ${declared})
list(REMOVE_ITEM missing ${exported})
if(missing)
    message(FATAL_ERROR "declared but not exported: ${missing}")
endif()

list(REMOVE_ITEM exported ${declared})
if(exported)
    message(FATAL_ERROR "exported but not declared: ${exported}")
endif()
