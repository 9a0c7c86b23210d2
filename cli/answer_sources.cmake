# SPDX-License-Identifier: MIT
# The files that answer one batch request (cli/batch.h, AnswerRequest) with
# the evaluation core: kvur-cli's library and the web page's WebAssembly
# module compile this one list.
set(KVUR_CLI_ANSWER_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/batch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/output.cpp
    ${CMAKE_CURRENT_LIST_DIR}/request.cpp
    ${CMAKE_CURRENT_LIST_DIR}/separator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/solve_equation.cpp
)
