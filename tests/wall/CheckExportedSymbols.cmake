# liborvex.so exports what orvex.h declares and keeps the rest of the engine to itself:
# the public API, with the vtables and type information a game's classes and catch
# clauses need, is in its dynamic symbol table; the backends, the blit kernels, the mixer
# and the Tiled reader's internals are not. And it names itself by its SONAME.
# Inputs: NM, OBJDUMP, LIBRARY, SONAME.
set(exported
    "orvex::runMain()"
    "orvex::keyDown(unsigned int)"
    "orvex::OrvexGame::OrvexGame()"
    "vtable for orvex::OrvexGame"
    "typeinfo for orvex::Exception"
    "orvex::platform::Surface::flip("
    "orvex::tiled::Map::")
set(hidden
    "orvex::platform::sdl::"
    "orvex::platform::headless::"
    "orvex::platform::kernels::"
    "orvex::platform::FramePresenter"
    "orvex::mixing::"
    "orvex::tiled::ReadSession"
    # Named by a public header, defined by the engine alone.
    "orvex::platform::SurfaceImpl::"
    "orvex::tiled::WorldBuilder::")

execute_process(COMMAND ${NM} -D -C --defined-only ${LIBRARY} RESULT_VARIABLE result
                OUTPUT_VARIABLE symbols ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${LIBRARY}: ${err}")
endif()
# A symbol is named by its own name, where nm's line begins it (after the address and the
# type letter): the arguments of a standard template the library instantiates may name an
# engine type without the engine's own code being exported.
function(symbol_listed name out)
  string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" pattern "${name}")
  if("\n${symbols}" MATCHES "\n[0-9a-fA-F]+ [A-Za-z] ${pattern}")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()
set(wrong)
foreach(name ${exported})
  symbol_listed("${name}" listed)
  if(NOT listed)
    list(APPEND wrong "not exported: ${name}")
  endif()
endforeach()
foreach(name ${hidden})
  symbol_listed("${name}" listed)
  if(listed)
    list(APPEND wrong "exported, though internal: ${name}")
  endif()
endforeach()
execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE headers)
if(NOT headers MATCHES "\n  SONAME +${SONAME}\n")
  list(APPEND wrong "no SONAME ${SONAME}")
endif()
if(wrong)
  string(REPLACE ";" "\n  " wrong "${wrong}")
  message(FATAL_ERROR "${LIBRARY}:\n  ${wrong}")
endif()
