ostrel_sources(app
  profile_rows.cpp
  profile_rows.h
  profile_service.cpp
  profile_service.h
  save_state.h
  verse_index.h
)
