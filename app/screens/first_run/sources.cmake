ostrel_sources(app
  language_start_screen.cpp
  language_start_screen.h
  start_page_frame.cpp
  start_page_frame.h
  welcome_start_screen.cpp
  welcome_start_screen.h
)
