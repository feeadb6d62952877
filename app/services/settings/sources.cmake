ostrel_sources(app
  app_settings.cpp
  app_settings.h
)
