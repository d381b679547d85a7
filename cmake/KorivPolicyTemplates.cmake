# The Group Policy templates, written at build time by tools/policygen from
# the address table and the address file built in (KORIV_ADDRESSES): the
# ADMX, and its ADML in fr-FR and en-US, under
#   KORIV_POLICY_TEMPLATES_DIR   (the build tree's policy/ folder)
#   KORIV_POLICY_EXAMPLES        (the address file they quote, as an absolute path)
# made by the target policy_templates, which every build makes. The ZIP and
# the installers carry that folder as it is; a tile added to the table gets
# its policy with no template to edit.
#
# The generator runs on the build machine (see KorivHostTool.cmake), so that
# a Windows build ships the very files a Linux build writes.
set(KORIV_POLICYGEN "" CACHE FILEPATH "A policy template generator built for the build machine (cross builds only)")
include(${CMAKE_CURRENT_LIST_DIR}/KorivHostTool.cmake)
koriv_host_tool(policygen ${PROJECT_SOURCE_DIR}/tools/policygen KORIV_POLICYGEN LINKS_PRODUCT)

set(KORIV_POLICY_TEMPLATES_DIR ${PROJECT_BINARY_DIR}/policy)
set(koriv_policy_templates
    ${KORIV_POLICY_TEMPLATES_DIR}/koriv-portal.admx
    ${KORIV_POLICY_TEMPLATES_DIR}/fr-FR/koriv-portal.adml
    ${KORIV_POLICY_TEMPLATES_DIR}/en-US/koriv-portal.adml)
cmake_path(ABSOLUTE_PATH KORIV_ADDRESSES BASE_DIRECTORY ${PROJECT_BINARY_DIR} NORMALIZE
           OUTPUT_VARIABLE KORIV_POLICY_EXAMPLES)
add_custom_command(OUTPUT ${koriv_policy_templates}
    COMMAND ${KORIV_POLICYGEN_COMMAND} ${KORIV_POLICY_EXAMPLES} ${KORIV_POLICY_TEMPLATES_DIR}
    DEPENDS ${KORIV_POLICY_EXAMPLES} ${KORIV_POLICYGEN_DEPENDS}
    COMMENT "Writing the Group Policy templates"
    VERBATIM)
add_custom_target(policy_templates ALL DEPENDS ${koriv_policy_templates})
