# kestrix_library(<name> FOLDER <folder> SOURCES ... [PUBLIC ...] [PRIVATE ...])
#
# One static library per source folder, aliased kestrix::<name>. Its headers are reached as
# "<folder>/<file>.h" only through an include directory that belongs to this target alone, so
# a folder that does not link the library cannot include its headers: a wrong include fails
# to build.
function(kestrix_library name)
    cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    if(NOT ARG_SOURCES)
        # A folder whose code is still to come builds as an empty library.
        set(ARG_SOURCES "${CMAKE_BINARY_DIR}/empty/${name}.cpp")
        file(WRITE "${ARG_SOURCES}" "")
    endif()
    add_library(kestrix_${name} STATIC ${ARG_SOURCES})
    add_library(kestrix::${name} ALIAS kestrix_${name})

    set(inc "${CMAKE_BINARY_DIR}/include/${name}")
    get_filename_component(parent "${inc}/${ARG_FOLDER}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    if(NOT EXISTS "${inc}/${ARG_FOLDER}")
        file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${ARG_FOLDER}" "${inc}/${ARG_FOLDER}" SYMBOLIC)
    endif()
    target_include_directories(kestrix_${name} PUBLIC "${inc}")
    target_link_libraries(kestrix_${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# kestrix_test(<name> SOURCES ... LIBS ...): a GoogleTest executable whose tests CTest lists
# one by one.
function(kestrix_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name}
        WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        DISCOVERY_TIMEOUT 60)
endfunction()
