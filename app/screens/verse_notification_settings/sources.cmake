ostrel_sources(app
  time_row.cpp
  time_row.h
  verse_notification_settings_screen.cpp
  verse_notification_settings_screen.h
  verse_settings_session.cpp
  verse_settings_session.h
)
