# The text helpers the engine and the converter share, and the converter's lossless forms over them.
lectavo_test(text_tests SOURCES text_test.cpp LIBS lectavo::text lectavo::convert)
