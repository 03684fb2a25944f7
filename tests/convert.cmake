lectavo_test(automation_tests SOURCES automation_test.cpp text_encoding_test.cpp LIBS lectavo::convert)

# File names end to end through the run and lectavo-convert, with the built-in engine.
lectavo_test(file_name_tests SOURCES file_names_test.cpp LIBS lectavo::cli lectavo::builtin)
