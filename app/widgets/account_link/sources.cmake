ostrel_sources(app
  account_link_dialog.cpp
  account_link_dialog.h
  account_link_guide.cpp
  account_link_guide.h
  link_account_form.cpp
  link_account_form.h
)
