# son/ of the program folder: the 98 sounds of son/catalogue.txt, spoken by
# espeak-ng. The script runs at every build rather than as a file rule: it
# makes only the files that are missing, so a hall's own recordings placed in
# son/ are kept, a deleted file comes back, and a run with nothing to do costs
# next to nothing.

set(ZQ_SON_CATALOGUE "${CMAKE_CURRENT_SOURCE_DIR}/son/catalogue.txt")
set(ZQ_SON_MAKE "${CMAKE_CURRENT_SOURCE_DIR}/son/make_voice.sh")

add_custom_target(zq_assets_son
  COMMAND sh "${ZQ_SON_MAKE}" "${ZQ_SON_CATALOGUE}" "${ZQ_PROGRAM_DIR}/son"
  COMMENT "Checking the voice in son/ of the program folder"
  VERBATIM)
add_dependencies(zq_assets zq_assets_son)
