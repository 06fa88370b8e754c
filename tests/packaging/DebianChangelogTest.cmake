# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the converter on small changelogs: the written result against the
# expected one, and the mistakes that must stop the build.
cmake_minimum_required(VERSION 3.25)

function(convert input version out_result out_error)
    execute_process(COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${WORK}/changelog
                            -DPACKAGE=demo "-DMAINTAINER=A Maintainer <someone@example.org>"
                            -DVERSION=${version} -P ${CONVERTER}
                    RESULT_VARIABLE result ERROR_VARIABLE error)
    # CMake wraps its messages to fit a width: compare them as one line.
    string(REGEX REPLACE "[ \n]+" " " error "${error}")
    set(${out_result} ${result} PARENT_SCOPE)
    set(${out_error} "${error}" PARENT_SCOPE)
endfunction()

set(failures 0)
macro(expect what)
    if(${ARGN})
        message(STATUS "ok: ${what}")
    else()
        message(SEND_ERROR "FAILED: ${what}")
        math(EXPR failures "${failures} + 1")
    endif()
endmacro()

file(REMOVE ${WORK}/changelog)
convert(${FIXTURES}/changelog.md 1.10.0 result error)
file(READ ${FIXTURES}/changelog.expected expected)
file(READ ${WORK}/changelog written)
expect("a well-formed changelog converts (${error})" result EQUAL 0)
string(COMPARE EQUAL "${written}" "${expected}" same)
expect("the result is the expected Debian changelog" same)

# A project version without a section of its own: the package would lie.
convert(${FIXTURES}/changelog.md 1.11.0 result error)
string(FIND "${error}" "newest release is '1.10.0'" at)
expect("a version missing from the changelog fails" NOT result EQUAL 0 AND at GREATER -1)

file(WRITE ${WORK}/bad-heading.md "## 2.0 (soon)\n\n- An item.\n")
convert(${WORK}/bad-heading.md 2.0.0 result error)
string(FIND "${error}" "## 2.0 (soon)" at)
expect("a heading of no known form fails" NOT result EQUAL 0 AND at GREATER -1)

file(WRITE ${WORK}/empty-release.md "## 2.0.0 - 2025-01-01\n\nNothing listed.\n")
convert(${WORK}/empty-release.md 2.0.0 result error)
string(FIND "${error}" "release 2.0.0 lists no change" at)
expect("a release without items fails" NOT result EQUAL 0 AND at GREATER -1)

message(STATUS "${failures} failed")
