if(LECTAVO_BUILD_GUI)
    lectavo_test(platform_tests QT
        SOURCES message_box_test.cpp
        LIBS lectavo::platform)
endif()
