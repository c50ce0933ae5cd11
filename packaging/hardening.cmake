# SPDX-License-Identifier: MIT
# Release builds are hardened as Debian builds its packages (dpkg-buildflags with hardening=+all):
# stack protector, fortified libc calls, control-flow protection on x86, read-only relocations
# bound at start, and a position-independent executable. packaging_hardening checks the binary.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)

set(pexilo_hardening_compile
    -fstack-protector-strong -Wformat -Werror=format-security
    # Fortification needs the optimizer, so it is for optimized builds only; -U first, in case
    # the compiler already defines another level.
    -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
    list(APPEND pexilo_hardening_compile -fcf-protection)
endif()
add_compile_options("$<$<CONFIG:Release>:${pexilo_hardening_compile}>")
add_link_options("$<$<CONFIG:Release>:LINKER:-z,relro,-z,now>")

# Reproducible builds: what the compiler writes (__FILE__, debug information) names the source
# and build folders relatively, so that two builds of one commit in two folders are the same
# bit for bit. The build folder is mapped last, as it may lie inside the source folder.
add_compile_options("$<$<CONFIG:Release>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.>"
                    "$<$<CONFIG:Release>:-ffile-prefix-map=${CMAKE_BINARY_DIR}=.>")
