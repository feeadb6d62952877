ostrel_sources(app
  screen_services.h
)
