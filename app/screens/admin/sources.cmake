ostrel_sources(app
  admin_screen.cpp
  admin_screen.h
  admin_session.cpp
  admin_session.h
  connected_admin_page.cpp
  connected_admin_page.h
)
