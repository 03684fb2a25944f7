# The Python package against lectavo-convert: lectavo.text, threads, and lectavo.dask.
if(LECTAVO_BUILD_PYTHON)
    lectavo_bench_command(python_bench
        COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${LECTAVO_PYTHON_DIR} PYTHONDONTWRITEBYTECODE=1
                ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/python_bench.py
                $<TARGET_FILE:lectavo-convert> $<TARGET_FILE:lectavo-deckwriter>
        DEPENDS lectavo_python lectavo-convert lectavo-deckwriter)
endif()
