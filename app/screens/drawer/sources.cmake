ostrel_sources(app
  app_drawer.cpp
  app_drawer.h
)
