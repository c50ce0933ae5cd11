# SPDX-License-Identifier: MIT
# Read by cpack before it makes a package. The Debian package is made only from a Release build
# in the Debian layout: anything else would ship an unhardened program or one outside /usr/games.
if(CPACK_GENERATOR STREQUAL "DEB")
    if(NOT CPACK_PEXILO_DEBIAN_LAYOUT OR NOT CPACK_PEXILO_BUILD_TYPE STREQUAL "Release")
        message(FATAL_ERROR "The Debian package is made from a build configured with "
                            "-DCMAKE_BUILD_TYPE=Release -DPEXILO_DEBIAN_LAYOUT=ON; this one is "
                            "'${CPACK_PEXILO_BUILD_TYPE}', Debian layout "
                            "'${CPACK_PEXILO_DEBIAN_LAYOUT}'. See the README's Installing section.")
    endif()
endif()
