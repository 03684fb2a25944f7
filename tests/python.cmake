# The Python package over the corpus and lectavo-convert, and its Dask helper on a local
# cluster; run by the interpreter the package was built for, importing it from the build tree.
if(LECTAVO_BUILD_PYTHON)
    set(python_test_environment
        "PYTHONPATH=${LECTAVO_PYTHON_DIR}"
        "PYTHONDONTWRITEBYTECODE=1"
        "LECTAVO_CONVERT=$<TARGET_FILE:lectavo-convert>"
        "LECTAVO_CORPUS_DIR=${LECTAVO_CORPUS_DIR}")
    foreach(suite python_module python_dask)
        add_test(NAME ${suite}
            COMMAND Python3::Interpreter -m pytest -q -rs -p no:cacheprovider
                    ${CMAKE_CURRENT_SOURCE_DIR}/${suite}_test.py)
        set_tests_properties(${suite} PROPERTIES
            ENVIRONMENT "${python_test_environment}"
            TIMEOUT 300)
    endforeach()
    set_tests_properties(python_dask PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED.*distributed is not importable")
endif()
