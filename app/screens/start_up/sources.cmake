ostrel_sources(app
  splash_screen.cpp
  splash_screen.h
  start_error_page.cpp
  start_error_page.h
  start_fonts.cpp
  start_fonts.h
)
