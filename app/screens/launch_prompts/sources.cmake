ostrel_sources(app
  launch_prompts.cpp
  launch_prompts.h
  prompt_copy.cpp
  prompt_copy.h
  upgrade_dialog.cpp
  upgrade_dialog.h
)
