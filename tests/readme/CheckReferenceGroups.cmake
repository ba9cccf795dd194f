# The API reference reaches everything from its groups (docs/reference/groups.dox): every
# class and every function, variable, type and enum at namespace scope of the public headers,
# and every macro they document, is a member of some group; and every ORVEX_* setting the
# engine reads (getenv in the engine's folders, ENV{} in the CMake scripts a game uses) and
# every ORVEX_* option of the build is named on the settings page. A symbol or setting added
# without a group is named here, with where to put it.
# Inputs: DOXYGEN, DOXYFILE (the XML one), XML (its output folder), ROOT.
cmake_minimum_required(VERSION 3.16)
include(${CMAKE_CURRENT_LIST_DIR}/../support/Failures.cmake)

get_filename_component(folder ${DOXYFILE} DIRECTORY)
file(REMOVE_RECURSE ${XML})
execute_process(COMMAND ${DOXYGEN} ${DOXYFILE} WORKING_DIRECTORY ${folder}
                RESULT_VARIABLE result ERROR_VARIABLE err)
if(NOT result EQUAL 0 OR NOT EXISTS ${XML}/index.xml)
  message(FATAL_ERROR "doxygen failed (${result}):\n${err}")
endif()

# index.xml holds one compound a block, one member a line:
#   <compound refid="namespaceorvex" kind="namespace"><name>orvex</name>
#     <member refid="..." kind="function"><name>keyDown</name></member>
file(STRINGS ${XML}/index.xml lines REGEX "<(compound|member) ")
set(namespaces)
set(classes)        # refid|name of every class, struct and union
set(needed)         # refid|name|kind of what must be in a group
set(grouped)        # refids of group members
set(groups)
foreach(line IN LISTS lines)
  if(line MATCHES "<compound refid=\"([^\"]+)\" kind=\"([a-z]+)\"><name>([^<]+)</name>")
    set(compound_id ${CMAKE_MATCH_1})
    set(compound_kind ${CMAKE_MATCH_2})
    set(compound_name ${CMAKE_MATCH_3})
    if(compound_kind STREQUAL "namespace")
      list(APPEND namespaces ${compound_name})
    elseif(compound_kind MATCHES "^(class|struct|union)$")
      list(APPEND classes "${compound_id}|${compound_name}")
    elseif(compound_kind STREQUAL "group")
      list(APPEND groups ${compound_id})
    endif()
  elseif(line MATCHES "<member refid=\"([^\"]+)\" kind=\"([a-z]+)\"><name>([^<]*)</name>")
    set(id ${CMAKE_MATCH_1})
    set(kind ${CMAKE_MATCH_2})
    set(name ${CMAKE_MATCH_3})
    if(compound_kind STREQUAL "group")
      list(APPEND grouped ${id})
    elseif(kind STREQUAL "enumvalue")
      # An enum's values are documented with their enum.
    elseif(compound_kind STREQUAL "namespace")
      list(APPEND needed "${id}|${compound_name}::${name}|${kind}|${compound_id}")
    elseif(compound_kind STREQUAL "file" AND kind STREQUAL "define")
      list(APPEND needed "${id}|${name}|macro")
    endif()
  endif()
endforeach()

# Classes at namespace scope; a nested class is reached through its outer class's page.
foreach(class IN LISTS classes)
  string(REPLACE "|" ";" columns "${class}")
  list(GET columns 1 name)
  string(REGEX REPLACE "::[^:]+$" "" outer "${name}")
  if(outer IN_LIST namespaces)
    list(GET columns 0 id)
    list(APPEND needed "${id}|${name}|class")
  endif()
endforeach()

foreach(group IN LISTS groups)
  file(STRINGS ${XML}/${group}.xml inner REGEX "<inner(class|namespace) refid=")
  foreach(line IN LISTS inner)
    if(line MATCHES "refid=\"([^\"]+)\"")
      list(APPEND grouped ${CMAKE_MATCH_1})
    endif()
  endforeach()
endforeach()

list(LENGTH needed symbols)
if(symbols EQUAL 0 OR NOT groups)
  message(FATAL_ERROR "no public symbol or no group found in ${XML}: the check reads nothing")
endif()
foreach(symbol IN LISTS needed)
  string(REPLACE "|" ";" columns "${symbol}")
  list(GET columns 0 id)
  # A member of a namespace that is in a group (orvex::keys, orvex::mouse) is on that
  # namespace's page, which the group lists.
  list(LENGTH columns count)
  if(count GREATER 3)
    list(GET columns 3 namespace)
    if(namespace IN_LIST grouped)
      continue()
    endif()
  endif()
  if(NOT id IN_LIST grouped)
    list(GET columns 1 name)
    list(GET columns 2 kind)
    fail("${name} (${kind}) is in no group of the reference: declare it inside an @addtogroup block of its header, in its own namespace (the groups are in docs/reference/groups.dox)")
  endif()
endforeach()

# The settings: what the engine and the shipped CMake scripts read, and the build's options.
set(settings)
file(GLOB_RECURSE sources ${ROOT}/core/*.cpp ${ROOT}/graphics/*.cpp ${ROOT}/optical/*.cpp
     ${ROOT}/world/*.cpp ${ROOT}/sprite/*.cpp ${ROOT}/music/*.cpp ${ROOT}/sound/*.cpp
     ${ROOT}/platform/*.cpp ${ROOT}/plugins/*.cpp)
foreach(source IN LISTS sources)
  if(source MATCHES "/platform/testing/")
    continue()  # the test hooks, which games never carry
  endif()
  file(STRINGS ${source} reads REGEX "getenv\\(\"ORVEX_")
  foreach(line IN LISTS reads)
    string(REGEX MATCHALL "getenv\\(\"ORVEX_[A-Z0-9_]+" found "${line}")
    foreach(one IN LISTS found)
      string(REPLACE "getenv(\"" "" one "${one}")
      list(APPEND settings ${one})
    endforeach()
  endforeach()
endforeach()
file(GLOB scripts ${ROOT}/cmake/*.cmake)
foreach(script IN LISTS scripts ${ROOT}/CMakeLists.txt)
  file(STRINGS ${script} reads REGEX "ENV\\{ORVEX_|option\\(ORVEX_")
  foreach(line IN LISTS reads)
    string(REGEX MATCHALL "(ENV\\{|option\\()ORVEX_[A-Z0-9_]+" found "${line}")
    foreach(one IN LISTS found)
      string(REGEX REPLACE "^(ENV\\{|option\\()" "" one "${one}")
      list(APPEND settings ${one})
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES settings)
if(NOT settings OR NOT EXISTS ${XML}/group__settings.xml)
  message(FATAL_ERROR "no setting read from ${ROOT}, or no settings group in ${XML}")
endif()
file(READ ${XML}/group__settings.xml page)
foreach(setting IN LISTS settings)
  if(NOT page MATCHES "${setting}[^A-Z0-9_]")
    fail("${setting} is read by the engine but not named on the settings page (@defgroup settings in docs/reference/groups.dox)")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} symbol(s) or setting(s) missing from the reference's groups")
endif()
list(LENGTH settings count)
message(STATUS "${symbols} public symbols, each in a group; ${count} settings on the settings page")
