# Unity builds: a target's C++ files are compiled a few at a time in one translation unit, so
# the Qt, QCoro, GoogleTest and JSON headers are parsed, and their templates emitted, once per
# batch instead of once per file. A batch holds files of one folder only, taken in the order
# they are listed, so a file added to a folder moves no file of another folder into a new
# batch. Files of one batch share one scope: names at file scope (in the unnamed namespace
# too) must differ between the files of a folder.
#
# Off, every file is its own translation unit again (-DOSTREL_UNITY_BUILD=OFF): a change to
# one .cpp then recompiles that file alone.
option(OSTREL_UNITY_BUILD "Compile the files of a folder in batches (unity build)" ON)
set(OSTREL_UNITY_BATCH_SIZE 6 CACHE STRING "Largest number of files compiled as one unit")

# Puts the target's .cpp files in batches of at most OSTREL_UNITY_BATCH_SIZE files per folder.
# Call it once the target has all its sources.
function(ostrel_unity target)
  if(NOT OSTREL_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(target_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$" OR source MATCHES "^\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${target_dir} OUTPUT_VARIABLE path)
    get_source_file_property(skip ${path} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(skip)
      continue()
    endif()
    cmake_path(GET path PARENT_PATH folder)
    cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR batch "${count_${key}} / ${OSTREL_UNITY_BATCH_SIZE}")
    math(EXPR count_${key} "${count_${key}} + 1")
    set_source_files_properties(${path} TARGET_DIRECTORY ${target}
      PROPERTIES UNITY_GROUP "${key}_${batch}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # g++ takes the files of a batch for headers, and warns when a coroutine's frame there holds
  # a lambda or a type of the unnamed namespace (in a real header that could clash).
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()
