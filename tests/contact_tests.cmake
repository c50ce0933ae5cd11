# SPDX-License-Identifier: MIT
# The contact window: its layout and links with the shell replaced, and once through the real shell.
pexilo_add_test(tst_contact contact)
pexilo_add_test(tst_contact_shell contact)
# The contact window on a 1080-pixel screen at the scales of a desktop: whole on the screen, in
# every language.
add_executable(tst_contactscreen tst_contactscreen.cpp)
target_link_libraries(tst_contactscreen PRIVATE Qt6::Test contact)
target_include_directories(tst_contactscreen PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
pexilo_use_test_headers(tst_contactscreen widget)
add_dependencies(tst_contactscreen pexilo_lrelease)
foreach(scale 1 1.5 2)
    add_test(NAME tst_contactscreen_${scale} COMMAND tst_contactscreen)
    set_tests_properties(tst_contactscreen_${scale} PROPERTIES ENVIRONMENT
        "QT_SCALE_FACTOR=${scale};PEXILO_CATALOGUE_FOLDER=${PEXILO_BUILD_CATALOGUES};${pexilo_test_environment}")
endforeach()
