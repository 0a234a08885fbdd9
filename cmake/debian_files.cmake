# Run by CPack on the package's files before the Debian package is made:
# the manual page compressed, the changelog a Debian package carries, and
# the programs stripped of what Debian strips.
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
find_program(GZIP gzip REQUIRED)
execute_process(COMMAND ${GZIP} -9nf "${root}/share/man/man6/kosmora.6" COMMAND_ERROR_IS_FATAL ANY)
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${root}/share/doc/kosmora/changelog"
  "kosmora (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
  "  * KOSMORA ${CPACK_PACKAGE_VERSION} for Debian.\n\n"
  " -- ${CPACK_PACKAGE_CONTACT}  ${date}\n")
execute_process(COMMAND ${GZIP} -9nf "${root}/share/doc/kosmora/changelog"
  COMMAND_ERROR_IS_FATAL ANY)
# The programs without the compiler's notes (.comment) and the bare .note
# section, as Debian's own packages are stripped (the build id stays).
find_program(OBJCOPY objcopy REQUIRED)
file(GLOB_RECURSE elf_files "${root}/bin/*" "${root}/lib/*.so")
foreach(elf ${elf_files})
  if(NOT IS_SYMLINK "${elf}")
    execute_process(COMMAND ${OBJCOPY} --remove-section=.comment --remove-section=.note "${elf}"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
