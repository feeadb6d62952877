ostrel_sources(app
  launch_prompts.cpp
  launch_prompts.h
  upgrade_dialog.cpp
  upgrade_dialog.h
)
