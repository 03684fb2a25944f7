lectavo_test(run_tests
    SOURCES output_naming_test.cpp output_file_test.cpp run_conversion_test.cpp report_record_test.cpp
    LIBS lectavo::convert)

lectavo_test(cli_tests SOURCES cli_test.cpp cli_batch_test.cpp cli_options_test.cpp
    LIBS lectavo::cli lectavo::builtin lectavo::deckwriter)
# The option parser is the command's own; its header lives beside its source.
target_include_directories(cli_tests PRIVATE ${CMAKE_SOURCE_DIR}/cli/src)

# lectavo-convert over every row of the corpus, compared by the corpus's own tool.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME cli_corpus
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/cli_corpus_test.py
            $<TARGET_FILE:lectavo-convert> ${LECTAVO_CORPUS_DIR})
set_tests_properties(cli_corpus PROPERTIES TIMEOUT 600)

# Ctrl-C while parallel workers are busy: everything stops after the current slide, nothing half-written stays.
add_test(NAME cli_interrupt
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/cli_interrupt_test.py
            $<TARGET_FILE:lectavo-convert> $<TARGET_FILE:lectavo-deckwriter>)
set_tests_properties(cli_interrupt PROPERTIES TIMEOUT 600)
