# One target per folder. A folder's sources are whatever lies in it, so adding a file edits no list.

# Adds each of the named folders that has a CMakeLists.txt.
function(awb_add_folders)
    foreach(folder IN LISTS ARGN)
        file(GLOB listing CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
        if(listing)
            add_subdirectory(${folder})
        endif()
    endforeach()
endfunction()

# Makes the current folder the target awb_<name>, a part of libchroma_eq.so. Further arguments are the outside
# libraries that it needs.
function(awb_add_module name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    add_library(awb_${name} OBJECT ${sources})
    target_link_libraries(awb_${name} PRIVATE awb_headers ${ARGN})
    target_link_libraries(chroma_eq PRIVATE awb_${name})
    target_link_libraries(chroma_eq_internal PRIVATE awb_${name})
endfunction()

# Makes the current folder the static library chroma_eq_<name>, which lies beside the shared one and is no part of it.
# Further arguments are the libraries that it needs.
function(awb_add_side_library name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    add_library(chroma_eq_${name} STATIC ${sources})
    target_link_libraries(chroma_eq_${name} PUBLIC ${ARGN})
    set_target_properties(chroma_eq_${name} PROPERTIES ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()

# Makes the current folder the test program <name>_test. Further arguments are the extra targets that it links.
function(awb_add_tests name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    add_executable(${name}_test ${sources})
    target_link_libraries(${name}_test PRIVATE ${ARGN} awb_test_support)
    gtest_discover_tests(${name}_test TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()
