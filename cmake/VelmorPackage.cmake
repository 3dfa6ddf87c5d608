# The package a build-tree executable reads its files from. Everything the build makes (icons,
# models, sounds) is written under VELMOR_GENERATED_DIR at its packaged path
# (generated/assets/ui/check_on.png), never into the source tree. package_roots.txt beside the
# executables lists the generated tree first, then the source tree, so every program, test and
# tool of this build finds both (engine/core/package_root).
set(VELMOR_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${VELMOR_GENERATED_DIR})
file(CONFIGURE OUTPUT ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/package_roots.txt
     CONTENT "# Package roots of the executables in this folder, searched in order.\n${VELMOR_GENERATED_DIR}\n${CMAKE_SOURCE_DIR}\n")
