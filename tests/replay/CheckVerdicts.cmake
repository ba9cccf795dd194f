# Runs one replay test (the runner behind orvex_add_replay_test) against golden files made
# to differ in known ways, and checks what it says and which pictures it leaves.
# Inputs: PROGRAM, SCRIPT, RUNNER, WORK_DIR; UNREPEATABLE, a game whose runs differ.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(failures 0)
set(golden ${WORK_DIR}/run.hashes)
set(output ${WORK_DIR}/output)

macro(fail text)
  message(STATUS "FAIL: ${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

# verdict(refresh): runs the replay test; sets code and said (everything it wrote).
function(verdict refresh)
  set(program ${PROGRAM})
  if(ARGN)
    set(program ${ARGN})
  endif()
  set(env --unset=ORVEX_REFRESH_GOLDEN)
  if(refresh)
    set(env ORVEX_REFRESH_GOLDEN=1)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env}
                          ${CMAKE_COMMAND} -DNAME=verdict -DPROGRAM=${program} -DSCRIPT=${SCRIPT}
                          -DGOLDEN=${golden} -DRUN_DIR=${WORK_DIR} -DOUTPUT_DIR=${output}
                          -DTIMEOUT=60 -P ${RUNNER}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \n]+" " " text "${out}${err}")
  set(raw "${out}${err}" PARENT_SCOPE)
  set(code ${result} PARENT_SCOPE)
  set(said "${text}" PARENT_SCOPE)
endfunction()

# expect(name code pattern [file...]): the verdict's exit code, a pattern in what it said,
# and the files it must have left in the output folder.
function(expect name want pattern)
  set(ok TRUE)
  if(want STREQUAL "0" AND NOT code STREQUAL "0")
    set(ok FALSE)
  elseif(NOT want STREQUAL "0" AND code STREQUAL "0")
    set(ok FALSE)
  endif()
  if(NOT said MATCHES "${pattern}")
    set(ok FALSE)
  endif()
  foreach(f ${ARGN})
    if(NOT EXISTS ${output}/${f})
      set(ok FALSE)
      message(STATUS "${name}: no ${output}/${f}")
    endif()
  endforeach()
  if(NOT ok)
    fail("${name}: exit code ${code}, said: ${said}")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# No golden file yet: the test fails and says how to make one.
verdict(OFF)
expect(no_golden 1 "no golden file ${golden}; make it with ORVEX_REFRESH_GOLDEN=1 ctest -R verdict")

# Refreshing writes the golden file; the same run then passes.
verdict(ON)
expect(refresh 0 "golden file ${golden} refreshed")
file(STRINGS ${golden} lines)
list(LENGTH lines flips)
if(NOT flips EQUAL 40)
  fail("refresh: ${flips} lines in the golden file, expected one per flip (40)")
endif()
verdict(OFF)
expect(same 0 "all 40 flips match the golden file")

# One flip's hash changed: that flip is named and its picture written, beside the golden
# capture kept for it.
list(GET lines 16 line17)
string(REGEX REPLACE " .*" " 0123456789abcdef" changed "${line17}")
set(edited ${lines})
list(REMOVE_AT edited 16)
list(INSERT edited 16 "${changed}")
string(REPLACE ";" "\n" edited_text "${edited}")
file(WRITE ${golden} "${edited_text}\n")
file(MAKE_DIRECTORY ${WORK_DIR}/run.frames)
file(WRITE ${WORK_DIR}/run.frames/frame-000017.png "kept")
verdict(OFF)
expect(changed 1 "flip 17 differs from the golden file ${golden}: hash [0-9a-f]+, golden 0123456789abcdef this run's picture: ${output}/frame-000017.png the golden picture: ${output}/golden-frame-000017.png"
       frame-000017.png golden-frame-000017.png)

# Refreshing also captures the kept golden pictures anew.
verdict(ON)
expect(refresh_kept 0 "golden file ${golden} refreshed")
file(READ ${WORK_DIR}/run.frames/frame-000017.png signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  fail("refresh_kept: run.frames/frame-000017.png is not a new capture (${signature})")
endif()
file(REMOVE_RECURSE ${WORK_DIR}/run.frames)

# The same flip with no golden capture kept: the verdict gives the command that captures
# the golden picture on the build that made the golden file (here the same program), and
# names the commit that last wrote the golden file when it is in a git work tree.
file(WRITE ${golden} "${edited_text}\n")
set(not_kept "flip 17 differs from the golden file ${golden}: hash [0-9a-f]+, golden 0123456789abcdef this run's picture: ${output}/frame-000017.png the golden picture is not kept \\(no ${WORK_DIR}/run.frames/frame-000017.png\\); a build of the code that made the golden file")
verdict(OFF)
expect(not_kept 1 "${not_kept} writes it as ${output}/golden/frame-000017.png with cd ${WORK_DIR} && "
       frame-000017.png)
if(NOT raw MATCHES "\n +(cd [^\n]+)\n")
  fail("not_kept: no command line of its own in: ${raw}")
else()
  execute_process(COMMAND sh -c "${CMAKE_MATCH_1}" RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  set(shot ${output}/golden/frame-000017.png)
  if(EXISTS ${shot})
    file(READ ${shot} signature LIMIT 8 HEX)
  endif()
  if(NOT result EQUAL 0 OR NOT signature STREQUAL "89504e470d0a1a0a")
    fail("not_kept: the command given (${CMAKE_MATCH_1}) ended with ${result} and wrote no ${shot}")
  endif()
endif()
find_program(GIT git)
if(GIT)
  set(git ${GIT} -C ${WORK_DIR} -c user.name=Orvex -c user.email=orvex@localhost)
  execute_process(COMMAND ${git} init -q COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${git} add run.hashes COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${git} commit -q -m golden COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${git} log -1 --format=%h OUTPUT_VARIABLE commit
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  verdict(OFF)
  expect(not_kept_in_git 1 "${not_kept} \\(commit ${commit} last wrote it\\) writes it as")
endif()

# The golden file ends early / goes on longer than the run.
list(SUBLIST lines 0 30 shorter)
string(REPLACE ";" "\n" text "${shorter}")
file(WRITE ${golden} "${text}\n")
verdict(OFF)
expect(golden_shorter 1 "flip 31 differs from the golden file ${golden}: the golden file ends after 30 flips, the run showed 40"
       frame-000031.png)
string(REPLACE ";" "\n" text "${lines}")
file(WRITE ${golden} "${text}\n41 0000000000000000\n")
verdict(OFF)
expect(golden_longer 1 "flip 41 differs from the golden file ${golden}: the run showed only 40 flips, the golden file has 41")

# A game that does not repeat itself: its picture of the differing flip comes from a run
# that differs again, and the verdict says so.
verdict(ON ${UNREPEATABLE})
verdict(OFF ${UNREPEATABLE})
expect(unrepeatable 1 "flip 1 differs from the golden file ${golden}: hash [0-9a-f]+, golden [0-9a-f]+ this run's picture: ${output}/frame-000001.png \\(from a second run, whose flips differ from the first run's: the game does not repeat itself\\)"
       frame-000001.png)

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} replay test verdict(s) were not as expected")
endif()
