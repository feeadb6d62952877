ostrel_sources(app
  version_config.cpp
  version_config.h
  version_config_store.cpp
  version_config_store.h
  version_policy.cpp
  version_policy.h
)
