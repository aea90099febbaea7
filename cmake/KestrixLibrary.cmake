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

    # The root holds links to the folder's own headers, not to its subfolders: a subfolder
    # that is a library of its own (platform/qt, platform/testing) has a root of its own.
    set(inc "${CMAKE_BINARY_DIR}/include/${name}")
    set(dir "${inc}/${ARG_FOLDER}")
    if(IS_SYMLINK "${dir}")
        file(REMOVE "${dir}")
    endif()
    file(MAKE_DIRECTORY "${dir}")
    file(GLOB headers CONFIGURE_DEPENDS LIST_DIRECTORIES false
        "${CMAKE_SOURCE_DIR}/${ARG_FOLDER}/*.h")
    file(GLOB stale LIST_DIRECTORIES false "${dir}/*")
    foreach(link ${stale})
        file(REMOVE "${link}")
    endforeach()
    foreach(header ${headers})
        get_filename_component(file_name "${header}" NAME)
        file(CREATE_LINK "${header}" "${dir}/${file_name}" SYMBOLIC)
    endforeach()
    target_include_directories(kestrix_${name} PUBLIC "${inc}")
    target_link_libraries(kestrix_${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# kestrix_test(<name> SOURCES ... LIBS ...): a GoogleTest executable whose tests CTest lists
# one by one, labelled with the executable's name (`ctest -L test_raytrace`).
#
# Each test is stopped after KESTRIX_TEST_TIMEOUT seconds: the slowest take a few seconds, tens
# under a sanitizer on a busy machine; a test that hangs fails instead of holding the run up.
set(KESTRIX_TEST_TIMEOUT 120 CACHE STRING "Seconds after which a test is stopped and fails")
function(kestrix_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name}
        WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                   TIMEOUT ${KESTRIX_TEST_TIMEOUT}
                   LABELS ${name}
        DISCOVERY_TIMEOUT 60)
endfunction()

# kestrix_standalone(<target>...): executables that link no library of the windows (the shell,
# the replay, the views, the dialogs, ui, either window system, Qt). A test for each reads the
# link command the build runs (scripts/check-links) and fails, naming the library, when one
# does; a library reached through another's public links counts too.
function(kestrix_standalone)
    if(NOT CMAKE_GENERATOR MATCHES "Ninja")
        message(WARNING "the link checks read Ninja's commands: none for ${ARGN}")
        return()
    endif()
    foreach(target ${ARGN})
        add_test(NAME links.${target}
            COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-links --ninja ${CMAKE_MAKE_PROGRAM}
                    ${CMAKE_BINARY_DIR} $<TARGET_FILE:${target}>)
    endforeach()
endfunction()

# kestrix_headless(<target>...): executables that run the whole program, but only on the
# headless window system (a fuzz target of the replay): the same test links.<target> fails when
# one links the Qt window system or Qt.
function(kestrix_headless)
    if(NOT CMAKE_GENERATOR MATCHES "Ninja")
        message(WARNING "the link checks read Ninja's commands: none for ${ARGN}")
        return()
    endif()
    foreach(target ${ARGN})
        add_test(NAME links.${target}
            COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-links --headless
                    --ninja ${CMAKE_MAKE_PROGRAM} ${CMAKE_BINARY_DIR} $<TARGET_FILE:${target}>)
    endforeach()
endfunction()
