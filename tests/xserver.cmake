# The real window on a virtual X server (Xvfb): shape, hover, pressing, maximising, on screen.
if(LECTAVO_BUILD_GUI)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(XCB_TEST REQUIRED IMPORTED_TARGET xcb xcb-xtest)
    add_executable(window_under_x_tests window_under_x_test.cpp support/VirtualDisplay.cpp)
    target_include_directories(window_under_x_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(window_under_x_tests PRIVATE LECTAVO_BINARY_DIR="${CMAKE_BINARY_DIR}")
    target_link_libraries(window_under_x_tests PRIVATE Qt6::Gui PkgConfig::XCB_TEST GTest::gtest)
    add_dependencies(window_under_x_tests lectavo)
    # One entry: the checks share one server and one running program. 77: no X server could be started.
    add_test(NAME window_under_x COMMAND window_under_x_tests)
    set_tests_properties(window_under_x PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()
