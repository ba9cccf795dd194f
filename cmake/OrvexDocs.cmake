# The API reference from the public headers, with Doxygen: `make docs` (the `docs`
# target) writes <build>/docs/html/index.html. Where Doxygen is installed, a test also
# runs it and fails on any warning, so an undocumented public function cannot land.
find_package(Doxygen QUIET)
if(NOT DOXYGEN_FOUND)
  return()
endif()

set(ORVEX_DOCS_OUTPUT ${PROJECT_BINARY_DIR}/docs)
set(ORVEX_DOCS_INPUT)
foreach(header ${ORVEX_PUBLIC_HEADERS})
  string(APPEND ORVEX_DOCS_INPUT " ${ORVEX_PUBLIC_INCLUDE_DIR}/${header}")
endforeach()
string(APPEND ORVEX_DOCS_INPUT " ${PROJECT_SOURCE_DIR}/docs/getting-started.md"
       " ${PROJECT_SOURCE_DIR}/docs/reference/groups.dox")
configure_file(${PROJECT_SOURCE_DIR}/docs/reference/Doxyfile.in ${ORVEX_DOCS_OUTPUT}/Doxyfile @ONLY)

add_custom_target(docs
  COMMAND ${CMAKE_COMMAND} -DDOXYGEN=${DOXYGEN_EXECUTABLE} -DDOXYFILE=${ORVEX_DOCS_OUTPUT}/Doxyfile
          -DWARNINGS=${ORVEX_DOCS_OUTPUT}/warnings.txt -DSTRICT=OFF
          -P ${CMAKE_CURRENT_LIST_DIR}/RunDoxygen.cmake
  COMMENT "API reference: ${ORVEX_DOCS_OUTPUT}/html/index.html"
  VERBATIM)
if(ORVEX_BUILD_TESTS)
  add_test(NAME api_reference_has_no_warnings
           COMMAND ${CMAKE_COMMAND} -DDOXYGEN=${DOXYGEN_EXECUTABLE}
                   -DDOXYFILE=${ORVEX_DOCS_OUTPUT}/Doxyfile
                   -DWARNINGS=${ORVEX_DOCS_OUTPUT}/warnings.txt -DSTRICT=ON
                   -P ${CMAKE_CURRENT_LIST_DIR}/RunDoxygen.cmake)
  # The docs target and this test write the same folder.
  set_tests_properties(api_reference_has_no_warnings PROPERTIES RESOURCE_LOCK orvex_docs)

  # Every public symbol is on a group's page, and every setting the engine reads on the
  # settings page: new API cannot be left out of the reference's index. The check reads
  # Doxygen's XML of the same input, written to a folder of its own.
  set(ORVEX_DOCS_XML ${PROJECT_BINARY_DIR}/docs-xml)
  configure_file(${PROJECT_SOURCE_DIR}/docs/reference/DoxyfileXml.in ${ORVEX_DOCS_XML}/Doxyfile
                 @ONLY)
  add_test(NAME api_reference_groups_every_symbol
           COMMAND ${CMAKE_COMMAND} -DDOXYGEN=${DOXYGEN_EXECUTABLE}
                   -DDOXYFILE=${ORVEX_DOCS_XML}/Doxyfile -DXML=${ORVEX_DOCS_XML}/xml
                   -DROOT=${PROJECT_SOURCE_DIR}
                   -P ${PROJECT_SOURCE_DIR}/tests/readme/CheckReferenceGroups.cmake)
endif()
