# Globbed targets and AUTOMOC: the moc step's own dependencies list only the files it saw last
# time, so a Q_OBJECT header added to a globbed folder would be missed until a clean build.
# The moc step also depends on the list files read for the target's folder, so the target's
# source list is written (only when it changes) as a list file and read here: a file that
# comes or goes re-runs moc.
function(ostrel_moc_follows_sources target)
  get_target_property(sources ${target} SOURCES)
  list(TRANSFORM sources PREPEND "# " OUTPUT_VARIABLE lines)
  string(REPLACE ";" "\n" lines "${lines}")
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.cmake)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${lines}\n")
  include(${list_file})
endfunction()
