lectavo_bench(batch_bench
    SOURCES batch_bench.cpp
    LIBS lectavo::deckwriter pugixml::pugixml PkgConfig::LIBZIP
    ARGS $<TARGET_FILE:lectavo-convert> 7)
add_dependencies(batch_bench lectavo-convert)
