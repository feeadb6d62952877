ostrel_sources(app
  usage_keys.cpp
  usage_keys.h
  usage_ping.cpp
  usage_ping.h
)
