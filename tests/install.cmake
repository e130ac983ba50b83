# Installation: install the build into a fresh prefix, check that every file
# lands where the desktop expects it, validate the desktop entry and the
# metainfo, and show that a program in the prefix's bin/ reads the game's data
# from the prefix's share/tirvo (and a player's own word list before it), and
# that the man page and the package's documents are there.

add_executable(tirvo-data-probe ${CMAKE_CURRENT_SOURCE_DIR}/install-probe.cpp)
target_include_directories(tirvo-data-probe PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(tirvo-data-probe PRIVATE tirvo_platform_headless)
set_target_properties(tirvo-data-probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

add_test(NAME data_install
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install-check.sh
          ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/test-install $<TARGET_FILE:tirvo-data-probe>
          ${TIRVO_INSTALL_BINDIR})
set_tests_properties(data_install PROPERTIES
  ENVIRONMENT "HOME=${CMAKE_BINARY_DIR}/test-home;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-home/data;XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-home/state"
  TIMEOUT 120)

# The Debian package: made with cpack from this build, then lintian.
add_test(NAME package_lintian
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package-check.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/test-package)
set_tests_properties(package_lintian PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
