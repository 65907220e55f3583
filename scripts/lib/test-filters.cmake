# Writes the GoogleTest filter of each test folder of a shared test program (tests/CMakeLists.txt):
# run at build time as `cmake -DFOLDERS=<list file> -DOUT=<folder> -DSTAMP=<file> -P` this file.
# The list file holds one "<entry> <folder>" line per folder; <OUT>/<entry>.flags becomes
# "--gtest_filter=" with the test suites named in the folder's sources (the first argument of
# TEST, TEST_F and TEST_P; a TEST_P suite's cases are named <instantiation>/<suite>.<case>), read
# by the folder's ctest entry through --gtest_flagfile. A suite name may belong to one folder of a
# program only: else two entries would run its cases.
cmake_minimum_required(VERSION 3.25)

file(STRINGS "${FOLDERS}" lines)
set(entries "")
foreach(line IN LISTS lines)
    string(REGEX MATCH "^([^ ]+) (.+)$" matched "${line}")
    set(entry "${CMAKE_MATCH_1}")
    set(dir "${CMAKE_MATCH_2}")
    list(APPEND entries ${entry})
    file(GLOB sources "${dir}/*.cpp" "${dir}/*.h")
    set(suites "")
    foreach(source IN LISTS sources)
        file(READ "${source}" text)
        string(REGEX MATCHALL "(^|[^A-Za-z0-9_])TEST(_F|_P)?\\([ \t\r\n]*[A-Za-z_][A-Za-z0-9_]*"
            found "${text}")
        foreach(match IN LISTS found)
            string(REGEX REPLACE "^.*\\([ \t\r\n]*" "" suite "${match}")
            list(APPEND suites ${suite})
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES suites)
    list(SORT suites)
    set(patterns "")
    foreach(suite IN LISTS suites)
        if(DEFINED owner_${suite})
            message(FATAL_ERROR "The test suite ${suite} is named in two folders of one test "
                "program (${owner_${suite}} and ${entry}): give one of them a name of its own.")
        endif()
        set(owner_${suite} ${entry})
        list(APPEND patterns "${suite}.*" "*/${suite}.*")
    endforeach()
    # No suite: a pattern that matches no case, where an empty filter would match them all.
    if(NOT patterns)
        set(patterns "-*")
    endif()
    list(JOIN patterns ":" filter)
    set(content "--gtest_filter=${filter}\n")
    # Written only when it changed, so that nothing reads a new file for nothing.
    set(old "")
    if(EXISTS "${OUT}/${entry}.flags")
        file(READ "${OUT}/${entry}.flags" old)
    endif()
    if(NOT old STREQUAL content)
        file(WRITE "${OUT}/${entry}.flags" "${content}")
    endif()
endforeach()
file(TOUCH "${STAMP}")
