# Adds one folder of native tests or benchmarks. A folder holding C++ sources must say how to build
# them: one without its CMakeLists.txt stops the configuration instead of being skipped unnoticed.
# Folders of other files (browser benchmarks, fixtures) are left alone.
function(korvo_add_native_folder dir)
  if(NOT IS_DIRECTORY "${dir}")
    return()
  endif()
  if(EXISTS "${dir}/CMakeLists.txt")
    add_subdirectory("${dir}")
    return()
  endif()
  file(GLOB_RECURSE sources "${dir}/*.cpp" "${dir}/*.hpp")
  if(sources)
    message(FATAL_ERROR "${dir} holds C++ sources but no CMakeLists.txt to build them")
  endif()
endfunction()
