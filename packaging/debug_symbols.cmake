# CPack runs this on the staged tree before making the package: the debug symbols go to a package
# of their own and the ELF files are stripped (packaging/debug_symbols.sh).
execute_process(
  COMMAND bash ${CPACK_VESK_SOURCE_DIR}/packaging/debug_symbols.sh ${CPACK_TEMPORARY_INSTALL_DIRECTORY}
          ${CPACK_PACKAGE_DIRECTORY} ${CPACK_VESK_PACKAGE_VERSION} ${CPACK_PACKAGE_CONTACT}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The debug symbols could not be taken out of the package's files.")
endif()
