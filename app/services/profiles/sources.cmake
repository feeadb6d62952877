ostrel_sources(app
  profile_service.cpp
  profile_service.h
  save_state.h
  verse_index.h
)
