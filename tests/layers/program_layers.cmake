# The program's layers, from the bottom, and their source files, as the checks of
# the program's source read them (included with SOURCE_DIR and `faults` set).
set(layers toolkit raster model export windows app)

# The .h and .cpp files of one layer, into the variable `out`. A layer without one
# adds a fault: a renamed or emptied folder must not let a check pass unseen.
macro(layer_sources layer out)
  file(GLOB_RECURSE ${out} ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  if(NOT ${out})
    list(APPEND faults "${layer}/ holds no source file")
  endif()
endmacro()
